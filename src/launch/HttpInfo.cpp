/*
 * Builds the session parameters in one step, taking every string and optional by value and moving
 * it into its field.
 */
#include "launch/HttpInfo.h"

namespace qel {

// The trailing underscores keep the parameters apart from the fields, which are initialised in
// their declaration order.
HttpInfo::HttpInfo(std::string apiUrl_, std::string key_, std::string token_, std::string id_, std::int32_t module_,
                   std::int32_t type_, std::optional<std::string> examId_, std::string code_,
                   std::string animationModelUrl_, std::optional<nlohmann::ordered_json> restCaseList_,
                   std::string institutionNo_)
    : apiUrl(std::move(apiUrl_)), key(std::move(key_)), token(std::move(token_)), id(std::move(id_)), module(module_),
      type(type_), examId(std::move(examId_)), code(std::move(code_)), animationModelUrl(std::move(animationModelUrl_)),
      restCaseList(std::move(restCaseList_)), institutionNo(std::move(institutionNo_))
{
}

} // namespace qel
