// The record-updating request: when its scene object becomes active it sends the score record
// (obj, compacted) as a PUT to the filled route. Without a record it raises "OnForceQuit" and
// sends nothing. An accepted answer switches its object off and runs OnPutEndAction; a refused
// one goes to the warning canvas through httpWarningAction. Owned by the session controller's
// scene; main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "records/Webrequest.h"

namespace qel {

class PutRecord : public Webrequest {
    QEL_CLASS(PutRecord, (Webrequest), (), (), ())

    PutRecord() { HttpVerb = EmHttpVerb::PUT; }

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
    void Refuse(std::optional<std::int64_t> code, const std::string& message) override;
};

} // namespace qel
