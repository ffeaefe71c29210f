// Ed25519 against the published test vector (RFC 8032, test 2), and the refusals of keys and
// signatures that are not what they claim.
#include "engine/Ed25519.h"

#include <gtest/gtest.h>

namespace qel::engine {
namespace {

constexpr std::string_view VectorPem = "-----BEGIN PRIVATE KEY-----\n"
                                       "MC4CAQAwBQYDK2VwBCIEIEzNCJso/5banbbDRuwRTg9bijGfNaumJNqM9u1PuKb7\n"
                                       "-----END PRIVATE KEY-----\n";
constexpr std::string_view VectorPublic = "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c";
constexpr std::string_view VectorSignature = "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                                             "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00";

TEST(Ed25519Test, ThePublishedVectorSignsAndVerifies)
{
    EXPECT_EQ(Ed25519::PublicKeyHex(Ed25519::PublicKeyOf(VectorPem)), VectorPublic);
    EXPECT_EQ(Ed25519::SignHex("\x72", VectorPem), VectorSignature);
    const auto key = Ed25519::ParsePublicKey(VectorPublic);
    ASSERT_TRUE(key);
    EXPECT_TRUE(Ed25519::Verifies("\x72", VectorSignature, *key));
    EXPECT_FALSE(Ed25519::Verifies("\x73", VectorSignature, *key));
    std::string flipped(VectorSignature);
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    EXPECT_FALSE(Ed25519::Verifies("\x72", flipped, *key));
    EXPECT_FALSE(Ed25519::Verifies("\x72", VectorSignature.substr(2), *key));
    EXPECT_FALSE(Ed25519::Verifies("\x72", std::string(128, 'z'), *key));
}

TEST(Ed25519Test, ANewKeySignsForItsOwnPublicHalfOnly)
{
    const std::string mine = Ed25519::GeneratePrivateKeyPem();
    const std::string other = Ed25519::GeneratePrivateKeyPem();
    EXPECT_NE(mine, other);
    const std::string signature = Ed25519::SignHex("release 1", mine);
    EXPECT_TRUE(Ed25519::Verifies("release 1", signature, Ed25519::PublicKeyOf(mine)));
    EXPECT_FALSE(Ed25519::Verifies("release 1", signature, Ed25519::PublicKeyOf(other)));
}

TEST(Ed25519Test, MalformedKeysAreRefused)
{
    for (const std::string_view hex : {VectorPublic.substr(1), std::string_view("xx"), std::string_view("")})
        EXPECT_FALSE(Ed25519::ParsePublicKey(hex)) << hex;
    EXPECT_THROW((void)Ed25519::PublicKeyOf("not a key"), Ed25519Error);
    EXPECT_THROW((void)Ed25519::SignHex("m", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"), Ed25519Error);
}

} // namespace
} // namespace qel::engine
