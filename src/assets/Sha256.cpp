/*
 * Keeps one OpenSSL digest context that is ready for data after construction and again after each
 * Finish, so a hasher can serve several streams in turn. Of and OfFile drive a local hasher
 * through the same Update and Finish.
 */
#include "assets/Sha256.h"

#include <fstream>
#include <stdexcept>

#include <openssl/evp.h>

#include "assets/AssetError.h"

namespace qel::assets {

struct Sha256::Context {
    Context() : md(EVP_MD_CTX_new())
    {
        if (!md || EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("Sha256: OpenSSL could not start a SHA-256 digest");
    }
    ~Context() { EVP_MD_CTX_free(md); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    EVP_MD_CTX* md;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {}
// Defaulted here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;
// A moved-from hasher has no context; assign a new one before calling Update or Finish on it.
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(std::span<const std::byte> data)
{
    EVP_DigestUpdate(context_->md, data.data(), data.size());
}

void Sha256::Update(std::string_view data)
{
    EVP_DigestUpdate(context_->md, data.data(), data.size());
}

std::string Sha256::Finish()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->md, digest, &length);
    // A finalised context takes no more data until it is initialised again.
    EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string Sha256::Of(std::string_view data)
{
    Sha256 hasher;
    hasher.Update(data);
    return hasher.Finish();
}

std::string Sha256::OfFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(file.string() + ": cannot be read for its SHA-256");
    Sha256 hasher;
    char buffer[65536];
    // The last, short read fails but still delivers bytes, which gcount reveals: 70000 bytes
    // arrive as 65536, then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        hasher.Update(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
    return hasher.Finish();
}

} // namespace qel::assets
