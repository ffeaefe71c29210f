/*
 * Moves keys and signatures between text and OpenSSL, and signs and checks messages with them.
 * Public keys and signatures come in through FromHex, private keys through ReadPrivateKey, which
 * both PublicKeyOf and SignHex call first. Each call makes its own OpenSSL objects and holds them
 * in owning pointers, so they are freed on a throw too and nothing is kept between calls.
 */
#include "engine/Ed25519.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/Hex.h"

namespace qel::engine {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// The exact length check also rules out an odd number of digits, so reading hex[i + 1] stays in
// range. The pair a3 gives 10 * 16 + 3 = 163.
std::optional<std::vector<unsigned char>> FromHex(std::string_view hex, std::size_t bytes)
{
    if (hex.size() != bytes * 2)
        return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(bytes);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return out;
}

// The high four bits come first, the order FromHex expects; letters come out in lower case.
std::string ToHex(const unsigned char* bytes, std::size_t size)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0xf];
    }
    return hex;
}

Key ReadPrivateKey(std::string_view pem)
{
    // The BIO reads the caller's memory in place, so pem must stay alive until the key is parsed.
    // Passing the length means no terminating zero is needed.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // A PEM can hold a valid key of another kind, such as RSA, so parsing alone is not enough.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw Ed25519Error("not an Ed25519 private key in PEM form");
    return key;
}

} // namespace

std::optional<Ed25519::PublicKey> Ed25519::ParsePublicKey(std::string_view hex)
{
    const auto bytes = FromHex(hex, PublicKeyBytes);
    if (!bytes)
        return std::nullopt;
    PublicKey key{};
    // FromHex returned exactly PublicKeyBytes bytes, so the copy fills the array and cannot run
    // past it.
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

std::string Ed25519::PublicKeyHex(const PublicKey& key)
{
    return ToHex(key.data(), key.size());
}

bool Ed25519::Verifies(std::string_view message, std::string_view signatureHex, const PublicKey& key)
{
    const auto signature = FromHex(signatureHex, SignatureBytes);
    if (!signature)
        return false;
    const Key publicKey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; OpenSSL requires null here.
    if (!publicKey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        throw Ed25519Error("the signature check could not be prepared");
    // OpenSSL may return a negative number on error, which would count as true, hence the
    // comparison with 1.
    return EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::string Ed25519::GeneratePrivateKeyPem()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    // With no cipher and no passphrase the PEM is written unencrypted, so the returned text is
    // itself the secret.
    if (!key || !bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw Ed25519Error("a new Ed25519 key could not be made");
    char* data = nullptr;
    // data points into memory the BIO owns, so the text is copied out before bio is released.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

Ed25519::PublicKey Ed25519::PublicKeyOf(std::string_view privateKeyPem)
{
    const Key key = ReadPrivateKey(privateKeyPem);
    PublicKey out{};
    // size goes in as the room available and comes back as the bytes written.
    std::size_t size = out.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), out.data(), &size) != 1 || size != out.size())
        throw Ed25519Error("the public half of the private key could not be read");
    return out;
}

std::string Ed25519::SignHex(std::string_view message, std::string_view privateKeyPem)
{
    const Key key = ReadPrivateKey(privateKeyPem);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[SignatureBytes];
    std::size_t size = sizeof signature;
    // Ed25519 signs the whole message in one call, without update steps. The same key and message
    // give the same signature each time.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        throw Ed25519Error("the message could not be signed");
    return ToHex(signature, size);
}

} // namespace qel::engine
