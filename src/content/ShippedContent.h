// The reader of the content shipped inside the app: the files of the built-in folder, listed once
// when it is made, so that asking whether a file ships costs no disk access. Made by the asset
// facade when it starts; shared with the shipped-file query; main thread.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace qel {

class ShippedContent {
public:
    // A missing folder ships nothing.
    explicit ShippedContent(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // relativePath is "/"-separated, as listed under the root.
    bool Contains(std::string_view relativePath) const;

private:
    std::filesystem::path root_;
    std::set<std::string, std::less<>> files_;
};

} // namespace qel
