/*
 * Delivers an outcome to its handler, or turns a missing handler into an exception. Both overloads
 * share ThrowMissing; a lost message is quoted in the error text in full, whereas a lost answer is
 * only described, so its content stays out of the error.
 */
#include "records/RecordHandlers.h"

#include <fmt/format.h>

#include "records/RecordsError.h"

namespace qel {
namespace {

[[noreturn]] void ThrowMissing(std::string_view handlerName, std::string_view component, std::string_view lost)
{
    throw RecordsError(fmt::format("{}: no session controller handler {} is connected; the outcome is lost: {}", component,
                                   handlerName, lost));
}

} // namespace

void CallHandler(const RecordHandlers::AnswerHandler& handler, std::string_view handlerName, std::string_view component,
                 const nlohmann::ordered_json& answer)
{
    if (!handler)
        ThrowMissing(handlerName, component, "an accepted answer");
    handler(answer);
}

void CallHandler(const RecordHandlers::MessageHandler& handler, std::string_view handlerName, std::string_view component,
                 const std::string& message)
{
    if (!handler)
        ThrowMissing(handlerName, component, message);
    handler(message);
}

} // namespace qel
