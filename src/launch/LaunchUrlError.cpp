/*
 * Builds the exception for a refused launch URL and picks its texts. The detail goes into what()
 * behind "launch URL: ", while LogText and WarningText depend on the failure kind alone.
 */
#include "launch/LaunchUrlError.h"

#include <fmt/format.h>

namespace qel {

LaunchUrlError::LaunchUrlError(LaunchUrlFailure failure, const std::string& detail)
    : std::runtime_error(fmt::format("launch URL: {}", detail)), failure_(failure)
{
}

std::string_view LaunchUrlError::LogText() const
{
    switch (failure_) {
    case LaunchUrlFailure::NoArgument:
        return "没有URL参数";
    case LaunchUrlFailure::NoQuery:
        return "Url参数切割?错误";
    case LaunchUrlFailure::TooFewPairs:
        return "Url参数切割&错误";
    case LaunchUrlFailure::MissingData:
        // Leaves the switch for the return below it, so every path yields a text.
        break;
    }
    return "Url参数中/id/module/type/params有数据不存在，退出软件";
}

std::string_view LaunchUrlError::WarningText() const
{
    return failure_ == LaunchUrlFailure::MissingData ? "URL数据缺失！" : "请至虚拟仿真平台账号登录使用！";
}

} // namespace qel
