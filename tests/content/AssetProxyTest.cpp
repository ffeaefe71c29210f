/*
 * Drives the content facade over temporary folders: small text sources are packed into packages,
 * opened offline or through an in-process server, and read back while the runtime is pumped. The
 * source texts hold their own package name and prefix, so a loaded text tells which location
 * answered. Packages have to be published and the facade configured before the asset engine
 * starts, and a sub package is loaded after that start. The tests further down call the decryption
 * services, the bundle stream, the address helpers and the packer directly, without starting the
 * engine.
 */
#include "content/AssetProxy.h"

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/BundleStream.h"
#include "content/ContentPacker.h"
#include "content/GameDecryptionServices.h"
#include "content/NotImplementedError.h"
#include "engine/Asset.h"

namespace qel {
namespace {

using namespace testing;

// Tests that read the built-in folder call StartOffline first; the host mode test publishes and
// configures for itself because it needs a server.
class AssetProxyTest : public ContentTest {
protected:
    // Both packages shipped in the built-in folder, read offline.
    void StartOffline()
    {
        // Offline mode gets empty server addresses below, so both packages have to lie in the
        // built-in folder before the start.
        Publish("Common", "1", Builtin() / AssetProxy::BuiltinFolderName);
        Publish("Case", "1", Builtin() / AssetProxy::BuiltinFolderName);
        Configure();
        auto start = AssetProxy::StartAssetEngine(PlayMode::Offline, "", "", "");
        // Fatal assertions need a function that returns void, so this helper hands nothing back.
        // On a failure they leave this helper, not the test that called it.
        ASSERT_TRUE(PumpResult(runtime, start));
        auto sub = AssetProxy::LoadSubPackage("Case", PlayMode::Offline, "", "");
        ASSERT_TRUE(PumpResult(runtime, sub));
    }

    template <class T>
    T Await(engine::Task<T> task)
    {
        // The by-value parameter gives the task a name to pass on, so a test can await a temporary
        // within one expression.
        return PumpResult(runtime, task);
    }

    std::string Text(engine::Task<assets::AssetHandle> load)
    {
        // A missing object turns into "<absent>", so a miss shows as a readable mismatch instead
        // of a null dereference.
        auto text = AssetProxy::GetAsset<engine::TextAsset>(Await(std::move(load)));
        return text ? text->get_text() : "<absent>";
    }
};

// One path is asked for through each operation. With p = "T/x.txt" and q = "Case", LoadAssetAsync2
// reaches Assets/ResN/T/x.txt of Case, whose text is "Case:Assets/ResN/". The WithPackage variants
// add no prefix, so they reach T/x.txt and give "Case:".
TEST_F(AssetProxyTest, EachOperationAsksItsPackageForItsPrefixPlusThePath)
{
    StartOffline();
    const std::string p = "T/x.txt";
    const std::string q = "Case";
    struct Row {
        const char* operation;
        std::function<std::string()> load;
        std::string expected; // which package and which location answered
    };
    // The loads are lambdas, so nothing is requested until the loop runs a row under its trace.
    // They hold p and q by reference, which is fine as both outlive the rows.
    const std::vector<Row> rows = {
        {"LoadAssetAsync", [&] { return Text(AssetProxy::LoadAssetAsync(p)); }, "Common:Assets/"},
        {"LoadAssetAsync2", [&] { return Text(AssetProxy::LoadAssetAsync2(p, q)); }, "Case:Assets/ResN/"},
        {"LoadAssetAsyncWithPackage", [&] { return Text(AssetProxy::LoadAssetAsyncWithPackage(p, q)); }, "Case:"},
        {"GetRawFileAsync", [&] { return AssetProxy::GetRawString(Await(AssetProxy::GetRawFileAsync(p))); }, "Common:Assets/ResN/"},
        {"GetRawFileAsyncWithPackage", [&] { return AssetProxy::GetRawString(*Await(AssetProxy::GetRawFileAsyncWithPackage(p, q))); }, "Case:"},
        {"GetLuaScript", [&] { return AssetProxy::GetLuaScript(p).value_or("<absent>"); }, "Common:Assets/ART/LuaSrcipt/"},
        {"LoadSubAssetsAsync", [&] {
             // The part comes from the source file "T/x.txt#part", which exists without a prefix
             // only, so the expected text also shows that no prefix was added. The second argument
             // matches nothing in the source and the load still succeeds.
             auto handle = Await(AssetProxy::LoadSubAssetsAsync(p, "ignored"));
             return AssetProxy::GetSubAsset<engine::TextAsset>(handle, "part")->get_text();
         }, "Common:part"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operation);
        EXPECT_EQ(row.load(), row.expected);
    }
}

// A miss is a finished, unfailed handle with a null object, so callers have to test the object;
// Failed() does not report it.
TEST_F(AssetProxyTest, AMissingLocationGivesNoObjectAndNoError)
{
    StartOffline();
    auto handle = Await(AssetProxy::LoadAssetAsync("T/none.txt"));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Failed());
    EXPECT_EQ(AssetProxy::GetAsset<engine::TextAsset>(handle), nullptr);

    int calls = 0;
    // Starts non-null so that the null check below proves the callback delivered null. The counter
    // separates that from a callback that did not run.
    std::shared_ptr<engine::Template> received = std::make_shared<engine::Template>(std::make_unique<engine::GameObject>("x"));
    EXPECT_EQ(Await(AssetProxy::LoadSceneObject("none.prefab", [&](auto t) { ++calls, received = t; })), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, nullptr);
    // Any live object will do as the starting value, for the same reason: only a callback passing
    // null can clear it.
    engine::GameObject* copy = &host->get_gameObject();
    Await(AssetProxy::LoadAssetSceneObject("none.prefab", [&](engine::GameObject* go) { copy = go; }));
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(AssetProxy::GetLuaScript("none.lua"), std::nullopt);
}

TEST_F(AssetProxyTest, ARawFileOfAPackageThatDoesNotExistCompletesWithNoHandle)
{
    StartOffline();
    auto task = AssetProxy::GetRawFileAsyncWithPackage("T/x.txt", "NoSuchPackage");
    // Checked before any pumping: the task must already be complete when it is returned, so Await
    // is not used here.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(task.Result(), std::nullopt);
}

TEST_F(AssetProxyTest, TemplatesComeAsTheOriginalOrAsANewCopyAndScenesActivate)
{
    StartOffline();
    auto original = Await(AssetProxy::LoadSceneObject("Panel.prefab", nullptr));
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->Root().get_name(), "Panel");
    // A second load gives the same template object, so a change made to it would be seen by
    // whoever else holds it. LoadAssetSceneObject below makes a separate copy instead.
    EXPECT_EQ(Await(AssetProxy::LoadSceneObject("Panel.prefab", nullptr)), original);

    engine::GameObject* copy = nullptr;
    Await(AssetProxy::LoadAssetSceneObject("Panel.prefab", [&](engine::GameObject* go) { copy = go; }));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_name(), "Panel(Clone)");
    EXPECT_NE(copy, &original->Root());
    EXPECT_TRUE(copy->get_activeInHierarchy());

    // The scene file lies at Assets/ResN/Scenes/Ward.scene, so the path is given without the
    // Assets/ResN/ part.
    auto scene = Await(AssetProxy::LoadSceneAsync("Scenes/Ward.scene", engine::LoadSceneMode::Additive));
    ASSERT_NE(scene.Get(), nullptr);
    auto* ward = runtime.Scenes().GetSceneByName("Ward");
    ASSERT_NE(ward, nullptr);
    EXPECT_EQ(ward->Roots().front()->get_name(), "Bed");
    // The tag names one file and one folder in packages.json; the folder comes back as the scene
    // file inside it.
    EXPECT_EQ(AssetProxy::GetAssetPathsByTag("UI", "Common"),
              (std::vector<std::string>{"Assets/Panel.prefab", "Assets/ResN/Scenes/Ward.scene"}));
}

// Both scramble modes go the whole way: published scrambled, fetched from the server into the
// cache, and decoded when read.
TEST_F(AssetProxyTest, ScrambledBundlesLoadInHostModeThroughTheDecryptionService)
{
    const assets::Manifest manifest = Publish("Common", "7", Published());
    ASSERT_EQ(manifest.FindBundle("offset.bundle")->scramble, assets::BundleScramble::Offset);
    ContentServer server(Published());
    Configure();
    auto start = AssetProxy::StartAssetEngine(PlayMode::Host, server.Url("main"), server.Url("backup"), "");
    ASSERT_TRUE(PumpResult(runtime, start, 30));
    EXPECT_EQ(AssetProxy::GetRawString(Await(AssetProxy::GetRawFileAsync("Offset/a.txt"))), "behind the filler");
    // At 5013 bytes this text is longer than the 1024-byte read buffer the service reports, so
    // decoding only the beginning correctly would not be enough.
    EXPECT_EQ(AssetProxy::GetRawString(Await(AssetProxy::GetRawFileAsync("Stream/b.txt"))), std::string(5000, 'q') + "end of stream");
    // The stored bytes are not the plain container.
    EXPECT_EQ(ReadText(Cache() / "Common" / "stream.bundle").find("QELBNDL1"), std::string::npos);
    // Offset scrambling puts filler in front and leaves the container plain, so its marker stands
    // right after the configured number of bytes, even in the cache.
    EXPECT_EQ(ReadText(Cache() / "Common" / "offset.bundle").substr(ScrambleSettings{}.offset, 8), "QELBNDL1");
}

TEST(GameDecryptionServicesTest, OffsetStreamAndMemoryModes)
{
    TempFolder temp;
    const fs::path file = temp.path / "b.bundle";
    // The length is given explicitly, and the two bytes are the scrambled form of "ae": 0x3b xor
    // 0x5A is 0x61, 'a', and 0x3f xor 0x5A is 0x65, 'e'.
    WriteText(file, std::string("\x3b\x3f", 2));
    GameDecryptionServices services(ScrambleSettings{32, 0x5A});
    EXPECT_EQ(services.LoadFromFileOffset({"b.bundle", file}), 32u);
    EXPECT_EQ(services.GetManagedReadBufferSize(), 1024u);
    // Loading from memory is not supported and throws, so callers have to use the offset or the
    // stream mode.
    EXPECT_THROW(services.LoadFromMemory({"b.bundle", file}), NotImplementedError);
    auto stream = services.LoadFromStream({"b.bundle", file});
    std::string plain(2, '\0');
    stream->read(plain.data(), 2);
    EXPECT_EQ(plain, "ae");
}

// Read must decode the bytes it delivered, not the number asked for, or it would alter the
// caller's data behind them.
TEST(BundleStreamTest, AReadAtAnOffsetChangesOnlyTheBytesItDelivered)
{
    TempFolder temp;
    const fs::path file = temp.path / "s.bundle";
    const std::string plain = "seven!!";
    WriteText(file, ContentScrambler(ScrambleSettings{0, 0x21})("s.bundle", assets::BundleScramble::Stream, plain));
    BundleStream stream(file, std::ios::in, 0x21);
    std::array<char, 16> array;
    array.fill('#');
    // Ten bytes are asked for and seven are left, so indices 5 to 11 are filled. Decoding all ten
    // would also change the '#' at 12 to 14.
    EXPECT_EQ(stream.Read(array, 5, 10), plain.size());
    EXPECT_EQ(std::string(array.begin(), array.end()), "#####" + plain + "####");
    EXPECT_EQ(stream.Read(array, 0, 4), 0u); // at the end
    // Seeking back has to work although the reads before it reached the end. From position 2 of
    // "seven!!" the next three bytes are "ven".
    stream.seekg(2);
    EXPECT_EQ(stream.Read(array, 0, 3), 3u);
    EXPECT_EQ(std::string(array.begin(), array.begin() + 3), "ven");
    // Offset 10 plus 7 bytes is 17, past the array's 16, so the call throws instead of delivering
    // a shorter read.
    EXPECT_THROW(stream.Read(array, 10, 7), std::out_of_range);
}

TEST(AssetProxyNamesTest, ResourcePathsAndServerAddresses)
{
    EXPECT_EQ(AssetProxy::GetFormatResPath("hero", AssetResType::Config), "Config/hero");
    EXPECT_EQ(AssetProxy::GetFormatResPath("x", AssetResType::Character), "Character/x");
    EXPECT_EQ(GetHostServerURL("http://h/c", BuildPlatform::Desktop, "Common", "9"), "http://h/c/Common");
    // The web address ends in the version where the desktop one ends in the package name. The sub
    // package address below takes neither platform nor version.
    EXPECT_EQ(GetHostServerURL("http://h/c", BuildPlatform::Web, "Common", "9"), "http://h/c/9");
    EXPECT_EQ(GetSubPackageHostServerURL("http://h/c", "Case"), "http://h/c/Case");
}

} // namespace
} // namespace qel

namespace qel {
namespace {

using namespace testing;

// Keys are relative paths with forward slashes, so folders with different roots compare equal when
// their files match in name and bytes. Empty folders leave no entry.
std::map<std::string, std::string> FolderBytes(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = ReadText(entry.path());
    return files;
}

// Packing has to be repeatable, because the report decides by comparison with the previous build
// which bundles changed.
TEST_F(ContentTest, PackingTwiceGivesTheSameBytesAndTheReportSaysWhatChanged)
{
    const fs::path first = temp.path / "first";
    const fs::path second = temp.path / "second";
    const auto built = ContentPacker::Pack(Source(), first, "1", ScrambleSettings{});
    ContentPacker::Pack(Source(), second, "1", ScrambleSettings{});
    EXPECT_EQ(FolderBytes(first), FolderBytes(second));
    // Source() holds Common alone, as Case has a source of its own, hence one report. Into an
    // empty folder its three bundles all count as added.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].added.size(), 3u);

    WriteText(Source() / "Assets/ResN/Stream/b.txt", "changed");
    // Packs into the same folder again, which is where version "1" is found for the comparison.
    // Only the bundle holding b.txt may be listed as changed.
    const auto rebuilt = ContentPacker::Pack(Source(), first, "2", ScrambleSettings{});
    EXPECT_EQ(rebuilt[0].previousVersion, "1");
    EXPECT_EQ(rebuilt[0].changed, std::vector<std::string>{"stream.bundle"});
    EXPECT_EQ(rebuilt[0].unchanged, (std::vector<std::string>{"main.bundle", "offset.bundle"}));
    EXPECT_NE(ContentPacker::FormatReport(rebuilt).find("  ~ stream.bundle\n"), std::string::npos);
}

} // namespace
} // namespace qel
