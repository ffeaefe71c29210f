// The version check: when its scene object becomes active it asks "/version" with the player's
// version, both as the query and as a JSON body carried by the GET. An accepted answer goes to
// the session controller's version check (OnVersionAnswer); a refused one to the warning canvas.
// Owned by the session controller's scene; main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/Webrequest.h"

namespace qel {

class GetRecord : public Webrequest {
    QEL_CLASS(GetRecord, (Webrequest), (_jsonString, OnEnable), (), ())
    QEL_HOTFIX_CLASS(GetRecord, void())

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    GetRecord();

    // The query and body of the version check, in order.
    Pairs _jsonString;

    void OnEnable() override;

    // name=value pairs joined by "&", both sides percent-encoded.
    static std::string Query(const Pairs& pairs);
    // The pairs as one compact JSON object of texts.
    static std::string Body(const Pairs& pairs);

protected:
    engine::Routine OnRequestFinish(bool isSucc, std::string resStr) override;
    void Refuse(std::optional<std::int64_t> code, const std::string& message) override;
};

} // namespace qel
