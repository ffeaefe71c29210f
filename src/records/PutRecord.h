// The record-updating request: when its scene object becomes active it sends the score record
// (obj, compacted) as a PUT to the filled route. Without a record it raises "OnForceQuit" and
// sends nothing. A copy of the record is kept in the data folder from the first sending until an
// accepted answer. A sending that fails in transport is sent again after 1, 2 and 4 seconds;
// after the last attempt, and at once for a refusal with a JSON answer, the message goes to the
// warning canvas through httpWarningAction. An accepted answer removes the copy, switches the
// object off and runs OnPutEndAction. Owned by the session controller's scene; main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/web/RetrySchedule.h"
#include "records/KeptRecord.h"
#include "records/Webrequest.h"

namespace qel {

class PutRecord : public Webrequest {
    QEL_CLASS(PutRecord, (Webrequest), (OnPutEndAction, OnEnable), (), ())
    QEL_HOTFIX_CLASS(PutRecord, void())

    PutRecord();

    // The score record to send; none until the content supplies one.
    std::optional<nlohmann::ordered_json> obj;
    // Run after an accepted sending, when set.
    std::function<void()> OnPutEndAction;

    void OnEnable() override;

    // The record's JSON text with every line feed, carriage return and space removed (spaces
    // inside string values too): the text that is sent and signed.
    static std::string CompactRecord(const nlohmann::ordered_json& record);

protected:
    engine::Routine OnRequestFinish(bool isSucc, std::string resStr) override;
    // The base takes this path only for a transport failure without a JSON answer (message is the
    // transport's error text): the sending is repeated while attempts are left. Refusals with a
    // JSON answer go to the warning from OnRequestFinish directly.
    void Refuse(std::optional<std::int64_t> code, const std::string& message) override;
    // Shown at once: a failure is no passing fault of the network.
    void RefuseFailure(const std::string& message) override;

private:
    // Keeps the copy of the record about to be sent; a copy that cannot be written is logged and
    // the record is sent all the same.
    void Keep(const std::string& record);
    engine::Routine SendAgainAfter(double seconds, std::string body);
    void ShowRefusal(const std::string& message);

    engine::RetrySchedule retry_;
    std::optional<KeptRecord> kept_;
};

} // namespace qel
