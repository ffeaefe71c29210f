// Signed releases against the in-process content server: a release signed by the configured
// publisher is used and its serial remembered; a changed manifest, another key's signature, a
// missing signature and an older serial are each refused with their own text, and nothing of a
// refused release becomes the current version or stays in the cache.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/AssetService.h"
#include "assets/PackageWriter.h"
#include "assets/ReleaseCheck.h"
#include "assets/VersionFile.h"
#include "engine/Ed25519.h"
#include "engine/Runtime.h"

namespace qel::assets {
namespace {

using namespace testing;
using engine::Ed25519;
using engine::testing::PumpResult;
using engine::testing::PumpUntil;

// Plays both sides: Publish writes a release to the folder the server serves, and Update acts as
// the client that fetches it. Nothing is written to the shipped folder, so any release in use came
// from the server or the cache.
class SignedReleaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteText(Source() / "packages.json",
                  R"({"packages": [{"name": "Common", "bundles": [{"name": "ui.bundle", "paths": ["Assets/UI"]}]}]})");
        WriteText(Source() / "Assets/UI/Title.txt", "title");
    }

    fs::path Source() const { return temp.path / "source"; }
    fs::path Published() const { return temp.path / "server"; }
    fs::path Cache() const { return temp.path / "cache"; }
    fs::path Shipped() const { return temp.path / "shipped"; }
    // Reads the record the client keeps on disk, which shows what it remembers apart from what the
    // service has in memory.
    VersionFile CachedRecord() const
    {
        return VersionFile::Parse(ReadText(Cache() / "Common" / "Common.version"), "cache");
    }

    // Signs with the key it is given, which need not be the publisher's, and with a serial that is
    // independent of the version.
    void Publish(const std::string& version, std::uint64_t serial, const std::string& key)
    {
        // The text changes with the version, so two releases differ in content and not only in
        // name.
        WriteText(Source() / "Assets/UI/Title.txt", "title of " + version);
        WritePackage(ReadPackagePlan(Source(), "Common"), version, Published(), {}, ReleaseSigning{key, serial});
    }

    // Opens the package on the server and brings it to the server's release; the failure, if any.
    std::exception_ptr Update(AssetService& service, ContentServer& server)
    {
        auto& package = service.CreatePackage("Common");
        // The client always expects the publisher's public key, whoever signed the release, so a
        // release signed with another key must fail.
        auto init = package.InitializeAsync(
            HostParameters{server.Url("main") + "/Common", "", {}, {}, Ed25519::PublicKeyOf(publisher)});
        // Outside the try block: a failure to initialize is not a refused release and goes
        // straight to the test as an exception.
        PumpResult(runtime, init);
        try {
            auto version = package.RequestPackageVersionAsync(10);
            // The version has to be known before its manifest can be asked for. A refusal may come
            // out of either step, and both are caught below.
            auto manifest = package.UpdatePackageManifestAsync(PumpResult(runtime, version), 10);
            // Waits for completion only; Result() then throws the failure if there is one.
            PumpUntil(runtime, [&] { return manifest.IsCompleted(); });
            manifest.Result();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    TempFolder temp;
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    const std::string publisher = Ed25519::GeneratePrivateKeyPem();
};

TEST_F(SignedReleaseTest, ASignedReleaseIsUsedAndItsSerialRemembered)
{
    // The second round keeps the cache of the first, so release 2 is accepted over a remembered
    // serial of 1.
    for (const auto& [version, serial] : {std::pair{"1", 1u}, {"2", 2u}}) {
        SCOPED_TRACE(version);
        Publish(version, serial, publisher);
        ContentServer server(Published());
        AssetService service({Cache(), Shipped()});
        EXPECT_EQ(Update(service, server), nullptr);
        EXPECT_EQ(service.GetPackage("Common").ActiveManifest()->Version(), version);
        EXPECT_EQ(CachedRecord().serial, serial);
    }
}

TEST_F(SignedReleaseTest, ARefusedReleaseIsNeitherUsedNorKept)
{
    // The cache holds release 5 (version 1); each case then serves a version 2 that must not pass.
    Publish("1", 5, publisher);
    {
        // The block ends the server and the service before the cache is copied, so the copy is
        // taken when neither is still running.
        ContentServer server(Published());
        AssetService service({Cache(), Shipped()});
        ASSERT_EQ(Update(service, server), nullptr);
    }
    // Each case starts from this copy, so what one case does to the cache cannot decide the next.
    const fs::path accepted = temp.path / "accepted-cache";
    fs::copy(Cache(), accepted, fs::copy_options::recursive);
    const std::string stranger = Ed25519::GeneratePrivateKeyPem();
    // publish writes the bad release, and says is a part of the message that only this kind of
    // refusal is expected to give.
    const struct {
        const char* name;
        std::function<void()> publish;
        const char* says;
    } cases[] = {
        {"manifest changed after signing",
         [&] {
             Publish("2", 6, publisher);
             const fs::path manifest = Published() / "Common" / "Common_2.manifest";
             // One added space is enough: the manifest's bytes no longer give the hash in the
             // signed record, although the record and its signature are intact.
             WriteText(manifest, ReadText(manifest) + " ");
         },
         "the manifest does not match its signed release record"},
        {"signed by another key", [&] { Publish("2", 6, stranger); }, "the signature does not verify with content_public_key"},
        {"no signature",
         [&] {
             Publish("2", 6, publisher);
             fs::remove(Published() / "Common" / "Common.version.sig");
         },
         "the release is not signed"},
        {"an older release played back", [&] { Publish("2", 4, publisher); }, "release 4 is older than release 5"},
        {"an unsigned record",
         [&] {
             Publish("2", 6, publisher);
             // Replaces the record by a bare version but leaves the signature file in place, so
             // this is not the same case as a missing signature.
             WriteText(Published() / "Common" / "Common.version", "2\n");
         },
         "not a signed release record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Cache());
        fs::copy(accepted, Cache(), fs::copy_options::recursive);
        // Emptied before publishing, so that no file of an earlier case is served and the release
        // with serial 4 does not land on top of one with serial 6.
        fs::remove_all(Published());
        c.publish();
        ContentServer server(Published());
        AssetService service({Cache(), Shipped()});
        const std::exception_ptr failure = Update(service, server);
        // Update returns null when a release was accepted, and rethrowing a null pointer is
        // undefined, so the refusal is asserted first.
        ASSERT_TRUE(ReleaseCheck::IsRefusal(failure));
        try {
            std::rethrow_exception(failure);
        } catch (const ReleaseRefused& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Version 1 from the cache must still be in use, so a refusal leaves the client with
        // working content.
        EXPECT_EQ(service.GetPackage("Common").ActiveManifest()->Version(), "1");
        EXPECT_EQ(CachedRecord().version, "1");
        // The remembered serial must stay 5. Had a refused release with serial 6 raised it, a
        // later genuine release 6 would no longer count as new.
        EXPECT_EQ(CachedRecord().serial, 5u);
        // Looks for the refused manifest itself, since a leftover file could be taken for a good
        // cached one later.
        EXPECT_FALSE(fs::exists(Cache() / "Common" / "Common_2.manifest"));
    }
}

} // namespace
} // namespace qel::assets
