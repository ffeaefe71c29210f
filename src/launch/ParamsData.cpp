/*
 * Copies the params object into a ParamsData. Only the outer shape is enforced, an object holding
 * an access object; the other members go through Member, which turns an absent one into an empty
 * string.
 */
#include "launch/ParamsData.h"

#include "launch/LaunchParameterError.h"
#include "launch/LaunchValue.h"

namespace qel {
namespace {

using Json = nlohmann::ordered_json;

// A JSON null counts as absent; without that check it would come out as the text "null". A number
// 12 gives "12".
std::string Member(const Json& object, const char* name)
{
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? std::string() : JsonTextForm(*it);
}

} // namespace

ParamsData ParamsData::FromJson(const Json& params)
{
    if (!params.is_object())
        throw LaunchParameterError("launch URL", "params", "is not a JSON object");
    auto access = params.find("access");
    if (access == params.end() || !access->is_object())
        throw LaunchParameterError("launch URL", "params.access", "is not a JSON object");
    ParamsData data;
    data.access.signSecret = Member(*access, "signSecret");
    data.access.token = Member(*access, "token");
    data.access.apiUrl = Member(*access, "apiUrl");
    data.access.insNo = Member(*access, "insNo");
    data.animationModelUrl = Member(params, "animationModelUrl");
    data.code = Member(params, "code");
    data.id = Member(params, "id");
    data.caseId = Member(params, "caseId");
    return data;
}

} // namespace qel
