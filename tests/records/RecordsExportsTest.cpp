// The session controller, the request components and the canvases as scripts see them: their
// members under `native`, hot patches that take over native calls until they are cleared, and
// the learner's credentials, which scripts can neither read, nor catch in a patch, nor send
// elsewhere.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../lua/ScriptError.h"
#include "ControllerFixture.h"
#include "WireRecorder.h"
#include "lua/LuaEnv.h"
#include "records/RecordsExports.h"

namespace qel {
namespace {

// Runs the session controller, its request components and the canvases natively while a Lua
// environment reads, calls and patches the same objects, so that each test compares the script's
// view with the C++ side. A test builds its scene with MainScene or, when it needs an accepted
// record, with Launched; both publish the controller as `ctl`. Scripts hand results back in
// globals, which Global reads. Patches go in through native.hotfix and come out when nil is
// passed, after which several tests repeat the native action to see it work again.
class RecordsExportsTest : public testing::ControllerFixture {
protected:
    // The main scene with a download canvas too, the controller as the script global `ctl`.
    HttpController& MainScene()
    {
        HttpController& controller = BuildMainScene();
        auto child = std::make_unique<engine::GameObject>("DownloadCanvas");
        // The canvas is switched off before it gets its components. The patched-canvas test later
        // reads this flag to tell that the native download handler did not run.
        child->SetActive(false);
        child->AddComponent<engine::RectTransform>();
        // The move hands the object over to its parent and leaves `child` empty, so the canvas is
        // reached through the returned reference from here on.
        engine::GameObject& canvas = controller.get_gameObject().AddChild(std::move(child));
        download = &canvas.AddComponent<DownloadCanvas>();
        download->txt_Process = Label(canvas, "Process");
        // Set before a test runs its first frame, because Initialize subscribes the canvases there
        // and OnDownLoadAction reaches this one through that subscription.
        controller.DownloadCanvas = *download;
        env.Globals().Set("ctl", &controller);
        return controller;
    }
    // A session whose record the platform accepted.
    HttpController& Launched()
    {
        // The message has to be in place before the scene starts, since the controller takes its
        // session from it. A loaded case marks the end of the launch: it follows the accepted
        // record.
        MessageData::receiveData = LaunchMessageFor(platform.Url());
        HttpController& controller = MainScene();
        PumpUntil([this] { return !loadedCases.empty(); });
        return controller;
    }

    // A global that no script has set comes back as an empty optional, so a wait can poll for it
    // and a comparison with a value simply fails.
    template <class T>
    std::optional<T> Global(const char* name)
    {
        return env.Globals().Get<std::optional<T>>(name);
    }

    // The comma expression calls ListRecordsClasses for its effect and then yields true. Members
    // are initialised in the order they are declared, so this has to stay above `env` for the
    // classes to be listed before the environment is built.
    bool listed = (ListRecordsClasses(), true);
    lua::LuaEnv env;
    DownloadCanvas* download = nullptr;
};

TEST_F(RecordsExportsTest, ScriptsReadAMemberOfEveryClass)
{
    HttpController& controller = MainScene();
    controller.httpUrl = "https://api.test";

    // Compares addresses: the script must hand back the very object the scene uses, not an equal
    // one.
    EXPECT_EQ(env.DoString<HttpController*>("return native.HttpController.Instance"), &controller);
    EXPECT_EQ(env.DoString<std::string>("return native.HttpController.Instance.httpUrl"), "https://api.test");
    EXPECT_TRUE(env.DoString<bool>("return ctl.getRequest.HttpVerb == native.Webrequest.EmHttpVerb.GET"));
    EXPECT_EQ(env.DoString<GetRecord*>("return ctl.getRequest"), controller.getRequest.Get());
    EXPECT_EQ(env.DoString<int>("return native.PostRecord.TokenRefusedCode"), 700);
    // The script puts a Lua function into a native callback and C++ calls it. The global is set
    // only if that call gets through to the script.
    env.DoString("ctl.putRequest.OnPutEndAction = function() ended = true end");
    controller.putRequest->OnPutEndAction();
    EXPECT_EQ(Global<bool>("ended"), true);
    EXPECT_EQ(env.DoString<int>("return ctl.WarningCanvas.quitTime"), 2);
    EXPECT_EQ(env.DoString<float>("return ctl.DownloadCanvas.RotateSpeed"), 180.0f);
    EXPECT_EQ(env.DoString<std::string>("return native.Webrequest.GetMD5Info('abc')"), "900150983cd24fb0d6963f7d28e17f72");
    // The placeholder that gets no value disappears while the slash before it stays:
    // '/e/{id}/r/{examTrainingProjectId}' with id 12 gives '/e/12/r/'.
    EXPECT_EQ(env.DoString<std::string>("return native.Webrequest.FillRoute('/e/{id}/r/{examTrainingProjectId}', '12', '', '')"),
              "/e/12/r/");
}

TEST_F(RecordsExportsTest, ScriptsNeverReachTheCredentials)
{
    HttpController& controller = Launched();
    // Makes sure the native objects really hold the values first; a refused read would prove
    // little if there were nothing to read.
    ASSERT_EQ(controller.privateKey, testing::TestKey);
    ASSERT_EQ(controller.putRequest->Token, testing::TestToken);
    const struct {
        const char* chunk;
        const char* member;
    } cases[] = {
        {"return ctl.privateKey", "privateKey"},
        {"return ctl.httpInfo", "httpInfo"},
        {"return ctl.urlInfo", "urlInfo"},
        {"ctl:onReceiveMessage('{}')", "onReceiveMessage"},
        {"return ctl.putRequest.Token", "Token"},
        {"return ctl.putRequest.PrivateKey", "PrivateKey"},
        {"return ctl.postRequest:Masked('x')", "Masked"},
    };
    // Patching a class opens its non-public members: that must not open these either.
    for (const char* patch : {"", "native.hotfix(native.HttpController, 'OpenGetRequest', function() end) "
                                  "native.hotfix(native.Webrequest, 'IsInFlight', function() return false end)"}) {
        // The first pass runs an empty chunk and so checks the classes unpatched. The second
        // checks the same members with a patch on both the controller and the request base class.
        env.DoString(patch);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(patch) + " / " + c.chunk);
            // A refused member has to look like one that does not exist. A nil result, or an error
            // with another wording, fails here too.
            EXPECT_NE(lua::testing::ErrorOf(env, c.chunk).find(std::string("has no member '") + c.member + "'"), std::string::npos)
                << lua::testing::ErrorOf(env, c.chunk);
        }
    }
}

TEST_F(RecordsExportsTest, PatchedDigestsAreNotHandedTheSigning)
{
    // Installed before the launch, so that the record request is signed while all three functions
    // are replaced. A signature that holds together with a count of zero shows that signing does
    // not pass through the patchable functions.
    env.DoString(R"(calls = 0
        local function seen() calls = calls + 1; return 'patched' end
        native.hotfix(native.Webrequest, { GetSha256Info = seen, GetMD5Info = seen, SignatureAt = seen }))");
    Launched();
    ASSERT_EQ(platform.Requests().size(), 1u);
    EXPECT_TRUE(platform.Requests()[0].signatureHeld) << platform.Requests()[0].problem;
    EXPECT_EQ(Global<int>("calls"), 0);
    // The patches are in place for whoever calls the digests.
    EXPECT_EQ(Webrequest::GetSha256Info("a"), "patched");
    EXPECT_EQ(Global<int>("calls"), 1);
}

TEST_F(RecordsExportsTest, ARequestPointedElsewhereGoesWithoutTheCredentials)
{
    Launched();
    env.Globals().Set("platformUrl", platform.Url());
    const struct {
        const char* chunk;
        const char* target;
    } cases[] = {
        {"ctl.httpUrl = elsewhere; ctl:OpenPostRequest()", "/training-project/31/record/2"},
        // Everything before the "@" is taken as a user name: the host is the one after it.
        {"ctl.httpUrl = platformUrl; ctl.postUrl = '@' .. elsewhere:sub(8) .. '/r'; ctl:OpenPostRequest()", "/r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        // A new recorder for each case starts with no requests, which lets the count below be
        // exactly one.
        testing::WireRecorder elsewhere;
        env.Globals().Set("elsewhere", elsewhere.Url());
        // The launch has already loaded a case, so the wait looks for one more than before, not
        // for a list that is no longer empty.
        const std::size_t loaded = loadedCases.size();
        env.DoString(c.chunk);
        PumpUntil([&] { return loadedCases.size() > loaded; });
        ASSERT_EQ(elsewhere.Requests().size(), 1u);
        const testing::WireRequest request = elsewhere.Requests()[0];
        EXPECT_EQ(request.target, c.target);
        for (const auto& [name, value] : request.headers) {
            EXPECT_EQ(value.find(testing::TestToken), std::string::npos) << name;
            EXPECT_EQ(value.find(testing::TestKey), std::string::npos) << name;
        }
        // The expected signature is computed from the timestamp the request itself carried, so the
        // check does not depend on when it was sent.
        const std::string timestamp = request.Header("vexal-timestamp");
        EXPECT_EQ(request.Header("vexal-sign"), Webrequest::SignatureAt("", "", "", timestamp));
    }
    // The one request here is the launch's own: neither redirected sending reached the platform.
    EXPECT_EQ(platform.Requests().size(), 1u);
}

TEST_F(RecordsExportsTest, APatchedActivationHoldsTheRecordRequestUntilCleared)
{
    env.DoString("native.hotfix(native.PostRecord, 'OnEnable', function(self) activated = self.MethodName end)");
    MessageData::receiveData = LaunchMessageFor(platform.Url());
    HttpController& controller = MainScene();
    // Waits for the activation and not for a request, because the patched activation sends none.
    PumpUntil([&] { return controller.postRequest->get_gameObject().get_activeSelf(); });
    // The route was not filled and nothing was sent: the native activation did not run.
    EXPECT_EQ(Global<std::string>("activated"), controller.postUrl);
    EXPECT_EQ(controller.postRequest->MethodName, controller.postUrl);
    EXPECT_FALSE(controller.postRequest->IsInFlight());

    env.DoString("native.hotfix(native.PostRecord, 'OnEnable', nil)");
    // The object is still active from the patched run. It is switched off first so that
    // OpenPostRequest brings about a new activation, which now runs the native code.
    controller.postRequest->get_gameObject().SetActive(false);
    controller.OpenPostRequest();
    PumpUntil([this] { return !loadedCases.empty(); });
    ASSERT_EQ(platform.Requests().size(), 1u);
    EXPECT_EQ(platform.Requests()[0].path, "/training-project/31/record/2");
}

TEST_F(RecordsExportsTest, APatchedTokenRefusalLeavesTheSessionToTheScriptUntilCleared)
{
    platform.Queue({200, R"({"code":700,"message":"令牌失效"})"});
    env.DoString("native.hotfix(native.HttpController, 'OnTokenError', function(self, msg) refused = msg end)");
    MessageData::receiveData = LaunchMessageFor(platform.Url());
    HttpController& controller = MainScene();
    // The script global is the only trace the patched handler leaves, so it is what the wait
    // polls.
    PumpUntil([this] { return Global<std::string>("refused").has_value(); });
    EXPECT_EQ(Global<std::string>("refused"), "令牌失效");
    // The native handler stores the session-end record; an empty one shows that it did not run.
    EXPECT_FALSE(MessageData::sendData);

    env.DoString("native.hotfix(native.HttpController, 'OnTokenError', nil)");
    // Called directly, without a second request. The native code is back and stores type 3 with
    // the session id and the message.
    controller.OnTokenError("令牌失效");
    EXPECT_EQ(MessageData::sendData, SendData(3, "31", "令牌失效"));
}

TEST_F(RecordsExportsTest, PatchedCanvasesTakeTheControllersNoticesUntilCleared)
{
    HttpController& controller = MainScene();
    runtime.Frame(); // Initialize subscribes the canvases
    env.DoString(R"(native.hotfix(native.WarningCanvas, 'ShowErrorInfo', function(self, info) warned = info end)
        native.hotfix(native.DownloadCanvas, 'OnDownLoad', function(self, share) shown = share end))");
    controller.ShowWarning("平台忙");
    controller.OnDownLoadAction.Invoke(0.5f);
    EXPECT_EQ(Global<std::string>("warned"), "平台忙");
    EXPECT_EQ(Global<float>("shown"), 0.5f);
    // The native handlers would have switched their canvases on, so both staying off shows that
    // only the patches ran.
    EXPECT_FALSE(warning->get_gameObject().get_activeSelf());
    EXPECT_FALSE(download->get_gameObject().get_activeSelf());

    env.DoString("native.hotfix(native.WarningCanvas, 'ShowErrorInfo', nil) native.hotfix(native.DownloadCanvas, 'OnDownLoad', nil)");
    // The share is cut down, not rounded: 0.456 is 45.6 percent and shows as "45 %", where
    // rounding would give 46.
    controller.OnDownLoadAction.Invoke(0.456f);
    EXPECT_EQ(download->txt_Process->text, "45 %");
    controller.ShowWarning("平台忙");
    EXPECT_TRUE(warning->get_gameObject().get_activeSelf());
    EXPECT_EQ(warning->txt_Info->text, "平台忙");
}

TEST_F(RecordsExportsTest, PatchedRequestPartsAnswerNativeCallsUntilCleared)
{
    // FillRoute is static, so the patch gets the route as its first argument and no self. Its '#'
    // marks the answer as the script's, and the placeholder stays unfilled.
    env.DoString("native.hotfix(native.Webrequest, 'FillRoute', function(route, id, type, exam) return route .. '#' .. id end)");
    EXPECT_EQ(Webrequest::FillRoute("/r/{id}", "12", "", ""), "/r/{id}#12");
    env.DoString("native.hotfix(native.Webrequest, 'FillRoute', nil)");
    EXPECT_EQ(Webrequest::FillRoute("/r/{id}", "12", "", ""), "/r/12");

    GetRecord& get = *MainScene().getRequest;
    get.MethodName = "/version";
    env.DoString("native.hotfix(native.GetRecord, 'OnEnable', function(self) checked = self.MethodName end)");
    get.get_gameObject().SetActive(true);
    EXPECT_EQ(Global<std::string>("checked"), "/version");
    EXPECT_EQ(get.MethodName, "/version");
    // Switched off before the patch is cleared, so that the next SetActive(true) is a new
    // activation. The native one then appends the version to the route.
    get.get_gameObject().SetActive(false);
    env.DoString("native.hotfix(native.GetRecord, 'OnEnable', nil)");
    get.get_gameObject().SetActive(true);
    EXPECT_EQ(get.MethodName, "/version?version=3.1");
    get.get_gameObject().SetActive(false);

    auto& parts = engine::GameObject::Create("Parts");
    // The native constructor sets the verb to PUT. With the patch in its place the verb stays at
    // GET, which the script reads as the number 0.
    env.DoString("native.hotfix(native.PutRecord, '.ctor', function(self) made = self.HttpVerb end)");
    EXPECT_EQ(Request<PutRecord>(parts, "Patched").HttpVerb, EmHttpVerb::GET);
    EXPECT_EQ(Global<int>("made"), 0);
    env.DoString("native.hotfix(native.PutRecord, '.ctor', nil)");
    // A second component is needed to see the native constructor again, since an object is
    // constructed only once.
    EXPECT_EQ(Request<PutRecord>(parts, "Native").HttpVerb, EmHttpVerb::PUT);
}

} // namespace
} // namespace qel
