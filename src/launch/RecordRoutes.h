// The platform routes of a session's record: the template of the record-creating request and of
// the record-updating one, chosen by the session's module. The templates' placeholders ("{id}",
// "{type}", "{examTrainingProjectId}") are filled in when a request is signed and sent. A value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel {

struct RecordRoutes {
    static constexpr std::string_view trainingPost = "/training-project/{id}/record/{type}";
    static constexpr std::string_view trainingPut = "/training-project/record/{id}";
    static constexpr std::string_view coursetrainingPost = "/course/training-project/{id}/record/{type}";
    static constexpr std::string_view coursetrainingPut = "/course/training-project/record/{id}";
    static constexpr std::string_view examPost = "/exam/{id}/record/{examTrainingProjectId}";
    static constexpr std::string_view examPut = "/exam/record/{id}";
    static constexpr std::string_view groupTrainingPost = "/group/training-project/{id}/record/{type}";
    static constexpr std::string_view groupTrainingPut = "/group/training-project/record/{id}";
    static constexpr std::string_view versionGet = "/version";

    std::string postUrl;
    std::string putUrl;

    // Launch message and development start: modules 1 to 4; none for any other module.
    static std::optional<RecordRoutes> ForModule(int module);
    // Command-line launch: 1 training, 2 the given course routes, 3 exam; none otherwise (a
    // group project has no route there).
    static std::optional<RecordRoutes> ForCommandLineModule(int module, std::string_view coursePost, std::string_view coursePut);

    bool operator==(const RecordRoutes&) const = default;
};

} // namespace qel
