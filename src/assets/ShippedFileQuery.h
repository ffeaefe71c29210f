// Answers whether a file of a package ships inside the app (in the built-in folder), so that
// host mode can use it instead of downloading it. Supplied by the player or the default below,
// which looks in "<shipped root>/<package>/<file>". Main thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace qel::assets {

class ShippedFileQuery {
public:
    virtual ~ShippedFileQuery() = default;
    virtual bool IsShipped(std::string_view package, std::string_view fileName) = 0;
};

class FolderShippedFileQuery final : public ShippedFileQuery {
public:
    explicit FolderShippedFileQuery(std::filesystem::path root) : root_(std::move(root)) {}
    bool IsShipped(std::string_view package, std::string_view fileName) override
    {
        return std::filesystem::is_regular_file(root_ / package / fileName);
    }

private:
    std::filesystem::path root_;
};

} // namespace qel::assets
