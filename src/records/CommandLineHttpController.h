// The session controller of the command-line launch: the session parameters come from the URL
// that is the process's first argument instead of a launch message, the course routes are its
// own, and only the four content events are handled (no bus quit events). Failures to read the
// URL are shown on the warning canvas, which quits. A component on the main scene in place of
// the plain controller; main thread.
#pragma once

#include <string>
#include <vector>

#include "records/HttpController.h"

namespace qel {

class CommandLineHttpController : public HttpController {
    QEL_CLASS(CommandLineHttpController, (HttpController), (coursetrainingPostApi, coursetrainingPutApi), (), ())

    // The arguments to read the URL from (program first); when empty, the process's own.
    static inline std::vector<std::string> processArguments;

    std::string coursetrainingPostApi = "/student/course/training-project/{id}/record/{type}";
    std::string coursetrainingPutApi = "/student/course/training-project/record/{id}";

    void Start() override;

private:
    void StartFromUrl();
};

} // namespace qel
