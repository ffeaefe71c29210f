/*
 * Chooses the two record templates for a session's module number, or none when it has no route.
 * Both functions give the same routes for modules 1 and 3; they differ in module 2, whose
 * templates the command-line caller supplies, and in 4, which only ForModule accepts.
 */
#include "launch/RecordRoutes.h"

namespace qel {

std::optional<RecordRoutes> RecordRoutes::ForModule(int module)
{
    switch (module) {
    case 1:
        return RecordRoutes{std::string(trainingPost), std::string(trainingPut)};
    case 2:
        return RecordRoutes{std::string(coursetrainingPost), std::string(coursetrainingPut)};
    case 3:
        return RecordRoutes{std::string(examPost), std::string(examPut)};
    case 4:
        return RecordRoutes{std::string(groupTrainingPost), std::string(groupTrainingPut)};
    default:
        return std::nullopt;
    }
}

std::optional<RecordRoutes> RecordRoutes::ForCommandLineModule(int module, std::string_view coursePost, std::string_view coursePut)
{
    if (module == 2)
        return RecordRoutes{std::string(coursePost), std::string(coursePut)};
    if (module == 1 || module == 3)
        return ForModule(module);
    return std::nullopt;
}

} // namespace qel
