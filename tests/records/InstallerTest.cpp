// The version check and the installer: a current version goes on to the record; a newer one is
// downloaded into "Download/", verified (SHA-256 from the version answer, Ed25519 signature
// against the configured publisher key) and only then started; anything else is deleted and
// shown on the warning canvas, never written. A transport failure shows the transport's error text.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "../engine/web/LocalServer.h"
#include "ControllerFixture.h"
#include "records/Digests.h"
#include "records/InstallerCheck.h"

namespace qel {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size)
{
    std::string hex;
    for (std::size_t i = 0; i < size; ++i)
        hex += fmt::format("{:02x}", bytes[i]);
    return hex;
}

// A fresh Ed25519 key pair: signs texts, and gives its public key as the setting holds it.
class Publisher {
public:
    Publisher() : key_(nullptr, &EVP_PKEY_free)
    {
        EVP_PKEY* raw = nullptr;
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        EXPECT_EQ(EVP_PKEY_keygen_init(ctx.get()), 1);
        EXPECT_EQ(EVP_PKEY_keygen(ctx.get(), &raw), 1);
        key_.reset(raw);
    }
    std::string PublicKeyHex() const
    {
        unsigned char bytes[32];
        std::size_t size = sizeof bytes;
        EXPECT_EQ(EVP_PKEY_get_raw_public_key(key_.get(), bytes, &size), 1);
        return Hex(bytes, size);
    }
    std::string Sign(const std::string& text) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EXPECT_EQ(EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()), 1);
        unsigned char signature[64];
        std::size_t size = sizeof signature;
        EXPECT_EQ(EVP_DigestSign(ctx.get(), signature, &size, reinterpret_cast<const unsigned char*>(text.data()), text.size()), 1);
        return Hex(signature, size);
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

class Installer : public testing::ControllerFixture {
protected:
    Installer()
    {
        downloads.Server().Get("/Install.exe", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(installer, "application/octet-stream");
        });
        downloads.Start();
    }

    // Writes the settings file the runtime reads on first use.
    void ConfigureKey(const std::string& hex)
    {
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir / "settings.json") << nlohmann::json{{InstallerCheck::PublicKeySetting, hex}}.dump();
    }

    // A launched session whose record was accepted; then the version check's accepted answer,
    // naming a newer version whose file is at url.
    HttpController& CheckVersion(const std::string& url, const std::string& signature, engine::Runtime& rt)
    {
        MessageData::receiveData = LaunchMessageFor(platform.Url());
        HttpController& controller = BuildMainScene(0);
        engine::testing::PumpUntil(rt, [this] { return !loadedCases.empty(); });
        // What the version check hands on when the platform accepts it (the check's own
        // request is covered with the request components).
        controller.OnVersionAnswer({{"code", 0},
                                    {"message", "ok"},
                                    {"data",
                                     {{"newVersion", "3.2"},
                                      {"downloadUrl", url},
                                      {"sha256", Sha256Hex(installer)},
                                      {"signature", signature}}}});
        return controller;
    }

    std::filesystem::path File() const { return dataDir / "Download" / "Install.exe"; }
    std::filesystem::path Marker() const { return dataDir / "installer-ran"; }

    Publisher publisher;
    engine::testing::LocalServer downloads;
    std::string installer;
};

TEST_F(Installer, AVerifiedInstallerIsStartedAndThePlayerQuits)
{
    installer = "#!/bin/sh\ntouch '" + Marker().string() + "'\n";
    ConfigureKey(publisher.PublicKeyHex());
    CheckVersion(downloads.Url("/Install.exe"), publisher.Sign(installer), runtime);
    PumpUntilQuit();
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::InstallerStarted);
    PumpUntil([this] { return std::filesystem::exists(Marker()); });
    EXPECT_TRUE(std::filesystem::exists(File()));
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 1u); // the record; none more once the installer runs
}

TEST_F(Installer, AnInstallerThatDoesNotVerifyIsDeletedNeverStartedAndExplained)
{
    installer = "#!/bin/sh\ntouch '" + Marker().string() + "'\n";
    const Publisher stranger;
    const struct {
        std::string configuredKey;
        std::string signature;
        std::string reason;
    } cases[] = {
        {publisher.PublicKeyHex(), stranger.Sign(installer), "signature does not verify"},
        {"", publisher.Sign(installer), "no publisher key is configured"},
        {publisher.PublicKeyHex(), "abc", "signature is not 128 hexadecimal digits"},
    };
    // Checked at every line the run logs: a rejected file is never on the disk, not even for a while.
    bool everOnDisk = false;
    const engine::ScopedLogListener watch([&](engine::LogLevel, std::string_view) {
        everOnDisk = everOnDisk || std::filesystem::exists(File()) || std::filesystem::exists(File().string() + ".tmp");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove(dataDir / "settings.json");
        if (!c.configuredKey.empty())
            ConfigureKey(c.configuredKey);
        engine::Runtime local{{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir}};
        loadedCases.clear();
        CheckVersion(downloads.Url("/Install.exe"), c.signature, local);
        engine::testing::PumpUntil(local, [&local] { return local.QuitRequested(); });
        EXPECT_EQ(local.ExitCode(), SessionEnd::WarningQuit);
        EXPECT_NE(warning->txt_Info->text.find(c.reason), std::string::npos) << warning->txt_Info->text;
        EXPECT_FALSE(std::filesystem::exists(File()));
    }
    EXPECT_FALSE(everOnDisk);
    for (int i = 0; i < 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(std::filesystem::exists(Marker()));
}

TEST_F(Installer, ATransportFailureShowsItsErrorTextAndCountsDown)
{
    installer = "x";
    CheckVersion("http://127.0.0.1:1/Install.exe", publisher.Sign(installer), runtime);
    PumpUntil([this] { return warning->get_gameObject().get_activeSelf(); });
    const std::string shown = warning->txt_Info->text;
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.find("安装包"), std::string::npos); // the transport's own text, not a check's
    PumpUntilQuit();
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::WarningQuit);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(Installer, TheCurrentVersionGoesOnToTheRecord)
{
    MessageData::receiveData = LaunchMessageFor(platform.Url());
    HttpController& controller = BuildMainScene();
    PumpUntil([this] { return !loadedCases.empty(); });
    controller.OnVersionAnswer(nlohmann::ordered_json::parse(
        R"({"code":0,"message":"ok","data":{"newVersion":"3.1","downloadUrl":"http://127.0.0.1:1/x"}})"));
    PumpUntil([this] { return loadedCases.size() == 2; });
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/training-project/31/record/2");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

} // namespace
} // namespace qel
