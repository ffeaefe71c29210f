// Where the request components hand their outcomes to the session controller: the accepted
// record-creating answer, a refused token, a platform error, a refusal the learner must see on
// the warning canvas, and the accepted version answer. The controller fills the handlers of the
// components it owns before it activates them; a component that needs a handler nobody set fails
// loudly (RecordsError, logged by the routine) instead of dropping the outcome. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

struct RecordHandlers {
    using AnswerHandler = std::function<void(const nlohmann::ordered_json& answer)>;
    using MessageHandler = std::function<void(const std::string& message)>;

    // PostRecord, accepted: the whole answer (its "data"."id" names the record to update).
    AnswerHandler SetPutRequest;
    // PostRecord, refused with "code" 700.
    MessageHandler OnTokenError;
    // PostRecord, refused otherwise (also when the platform could not be reached).
    MessageHandler OnHttpError;
    // PutRecord and GetRecord, refused: shown to the learner, who then leaves.
    MessageHandler httpWarningAction;
    // GetRecord, accepted: the whole answer ("data"."newVersion", "data"."downloadUrl").
    AnswerHandler OnVersionAnswer;
};

// Calls the handler, or throws RecordsError naming it, the component and what was lost.
void CallHandler(const RecordHandlers::AnswerHandler& handler, std::string_view handlerName,
                 std::string_view component, const nlohmann::ordered_json& answer);
void CallHandler(const RecordHandlers::MessageHandler& handler, std::string_view handlerName,
                 std::string_view component, const std::string& message);

} // namespace qel
