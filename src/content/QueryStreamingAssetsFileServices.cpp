/*
 * Answers shipped-file queries by joining folder, package and file name into one relative path and
 * looking it up in the shared listing.
 */
#include "content/QueryStreamingAssetsFileServices.h"

namespace qel {

QueryStreamingAssetsFileServices::QueryStreamingAssetsFileServices(std::shared_ptr<const ShippedContent> shipped,
                                                                   std::string builtinFolderName)
    : shipped_(std::move(shipped)), builtinFolderName_(std::move(builtinFolderName))
{
}

bool QueryStreamingAssetsFileServices::QueryStreamingAssets(std::string_view fileName) const
{
    // With folder "Built", "Common/a.bundle" is looked up as "Built/Common/a.bundle"; the match is
    // exact.
    return shipped_->Contains(builtinFolderName_ + "/" + std::string(fileName));
}

bool QueryStreamingAssetsFileServices::IsShipped(std::string_view package, std::string_view fileName)
{
    return QueryStreamingAssets(std::string(package) + "/" + std::string(fileName));
}

} // namespace qel
