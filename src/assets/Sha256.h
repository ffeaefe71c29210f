// SHA-256 over data given in pieces (OpenSSL EVP underneath), and the lower-case hex digest
// that manifests record. One hasher per stream of data; any thread, not shared.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qel::assets {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void Update(std::span<const std::byte> data);
    void Update(std::string_view data);
    // The hex digest; the hasher starts afresh afterwards.
    std::string Finish();

    static std::string Of(std::string_view data);
    // Throws AssetError when the file cannot be read.
    static std::string OfFile(const std::filesystem::path& file);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace qel::assets
