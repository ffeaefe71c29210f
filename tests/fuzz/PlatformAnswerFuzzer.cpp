// Feeds arbitrary bytes as a platform answer to the answer reader: reading and every question
// the request components ask of an answer may not crash, hang or run out of memory, and an answer
// that is not a JSON object is never accepted.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "records/PlatformAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qel::PlatformAnswer answer = qel::PlatformAnswer::Parse(text);
    const bool accepted = answer.IsAccepted();
    if (accepted && !answer.Object()) {
        std::fprintf(stderr, "an answer that is not a JSON object was accepted\n");
        std::abort();
    }
    (void)answer.IsSignatureFailure();
    (void)answer.Code();
    (void)answer.MessageOrGeneric();
    (void)qel::PlatformAnswer::LooksLikeJson(text);
    if (answer.Object())
        (void)answer.Object()->dump();
    return 0;
}
