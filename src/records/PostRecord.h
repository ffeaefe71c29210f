// The record-creating request: when its scene object becomes active it sends a POST without body
// to the filled route. An accepted answer goes to the session controller's SetPutRequest and the
// component switches its object off; a refused one goes to OnTokenError ("code" 700) or
// OnHttpError. Owned by the session controller's scene; main thread.
#pragma once

#include "records/Webrequest.h"

namespace qel {

class PostRecord : public Webrequest {
    QEL_CLASS(PostRecord, (Webrequest), (TokenRefusedCode, OnEnable), (), ())
    QEL_HOTFIX_CLASS(PostRecord, void())

    // The code of an answer that refuses the learner's token.
    static constexpr std::int64_t TokenRefusedCode = 700;

    PostRecord();

    void OnEnable() override;

protected:
    engine::Routine OnRequestFinish(bool isSucc, std::string resStr) override;
    void Refuse(std::optional<std::int64_t> code, const std::string& message) override;
};

} // namespace qel
