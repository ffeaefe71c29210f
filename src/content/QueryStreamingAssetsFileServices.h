// Tells the asset-delivery service whether a bundle ships inside the app: a file ships when the
// service's built-in folder name, "/" and the file name (package and bundle) name a file of the
// shipped content. Plugged into every package opened in host mode; main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "assets/ShippedFileQuery.h"
#include "content/ShippedContent.h"

namespace qel {

class QueryStreamingAssetsFileServices final : public assets::ShippedFileQuery {
public:
    QueryStreamingAssetsFileServices(std::shared_ptr<const ShippedContent> shipped, std::string builtinFolderName);

    // fileName: "<package>/<bundle file>".
    bool QueryStreamingAssets(std::string_view fileName) const;
    bool IsShipped(std::string_view package, std::string_view fileName) override;

private:
    std::shared_ptr<const ShippedContent> shipped_;
    std::string builtinFolderName_;
};

} // namespace qel
