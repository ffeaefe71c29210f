/*
 * Turns a finished session into a batch of statements and carries it to a file or a store. With a
 * store, Report writes the batch into the folder and SendAll works through that folder, where
 * SendBatch reads a file, posts it and has Settle delete or rename it. The folder serves as the
 * queue between runs, and a file's extension tells whether it still waits.
 */
#include "scoring/XapiReport.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/web/RetrySchedule.h"
#include "engine/web/WebRequest.h"
#include "launch/SessionSecrets.h"

namespace qel {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {

std::filesystem::path Folder()
{
    return std::filesystem::path(engine::Application::get_persistentDataPath()) / XapiReport::FolderName;
}

std::optional<std::string> ReadBatch(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // file_size gives the largest value on failure, so the message tests error first to name the
    // real cause.
    if (error || size > XapiReport::MaxBatchBytes) {
        Log::Error("the kept statements {} cannot be sent: {}", file.string(),
                   error ? error.message() : fmt::format("larger than {} bytes", XapiReport::MaxBatchBytes));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        Log::Error("the kept statements {} cannot be read", file.string());
        return std::nullopt;
    }
    return text.str();
}

// Oldest first: the file names begin with the time they were kept.
std::vector<std::filesystem::path> KeptBatches()
{
    std::vector<std::filesystem::path> files;
    // A folder that does not exist yet sets error and gives an end iterator, so the list is empty
    // and nothing is thrown.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

// An empty suffix deletes the file. Otherwise the suffix goes after ".json", so "a.json" becomes
// "a.json.refused", which KeptBatches passes over.
void Settle(const std::filesystem::path& file, std::string_view suffix)
{
    std::error_code error;
    if (suffix.empty())
        std::filesystem::remove(file, error);
    else
        std::filesystem::rename(file, std::filesystem::path(file).concat(suffix), error);
    if (error)
        Log::Error("the statements {} were settled, but the file stays: {}", file.string(), error.message());
}

// Line feeds become spaces to keep the reason on one log line; an empty body leaves just the
// result's description.
std::string Reason(const engine::WebResult& result)
{
    std::string reason = result.body.substr(0, XapiReport::MaxReasonBytes);
    std::ranges::replace(reason, '\n', ' ');
    return reason.empty() ? result.Describe() : fmt::format("{}: {}", result.Describe(), reason);
}

// SendBatch asks this only after dealing with success and 409, so false means a refusal: 503 and
// 429 are tried again, 400 is not.
bool Retried(const engine::WebResult& result)
{
    // No answer, the store's own fault, or a request to slow down: the batch itself is not at fault.
    return result.error != engine::WebError::None || result.statusCode >= 500 || result.statusCode == 408 ||
           result.statusCode == 429;
}

} // namespace

std::optional<XapiReport::Store> XapiReport::ConfiguredStore()
{
    engine::SettingsStore& settings = engine::Runtime::Current().Settings();
    const std::optional<std::string> endpoint = settings.GetText(EndpointSetting);
    if (!endpoint || endpoint->empty())
        return std::nullopt;
    std::string auth = settings.GetText(AuthSetting).value_or("");
    // Registered before the store is handed out, so the secret is known for masking before a
    // request carries it.
    if (!auth.empty())
        SessionSecrets::Add(auth);
    std::string base = *endpoint;
    // SendBatch appends "/statements", so an endpoint ending in "xapi//" is cut back to "xapi" to
    // avoid doubled slashes.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return Store{std::move(base), std::move(auth)};
}

engine::Task<void> XapiReport::Report(XapiSession session, std::optional<Json> record)
{
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw and
    // lose the whole batch.
    const std::string batch = XapiStatements::From(session, record).dump(-1, ' ', false, Json::error_handler_t::replace);
    // A set OutFile wins over the settings: the store is not contacted, even when the write fails.
    if (!OutFile.empty()) {
        try {
            engine::WriteFileAtomically(OutFile, batch);
            Log::Info("the session's xAPI statements are written to {}", OutFile.string());
        } catch (const std::exception& e) {
            Log::Error("the session's xAPI statements could not be written to {}: {}", OutFile.string(), e.what());
        }
        co_return;
    }
    const std::optional<Store> store = ConfiguredStore();
    if (!store)
        co_return;
    // Zero padding to 15 digits makes name order equal time order: 1700000000000 becomes
    // 001700000000000. The registration keeps apart sessions that end in the same millisecond.
    const std::filesystem::path file =
        Folder() / fmt::format("{:015}-{}.json", XapiStatements::Now(), XapiStatements::Registration(session));
    try {
        std::filesystem::create_directories(file.parent_path());
        engine::WriteFileAtomically(file, batch);
    } catch (const std::exception& e) {
        // Sent all the same; only a second chance is lost.
        Log::Error("the session's xAPI statements could not be kept in {}: {}", file.string(), e.what());
    }
    co_await SendAll(*store);
}

engine::Task<void> XapiReport::SendKept()
{
    if (const std::optional<Store> store = ConfiguredStore())
        co_await SendAll(*store);
}

// The store is held by value because SendBatch only refers to it; each SendBatch is awaited, so
// this frame outlives it.
engine::Task<void> XapiReport::SendAll(Store store)
{
    // The list is made once, so a batch kept while this loop waits is left for a later call.
    for (const std::filesystem::path& file : KeptBatches())
        if (!co_await SendBatch(store, file))
            co_return; // the store is out of reach: the rest waits with it
}

engine::Task<bool> XapiReport::SendBatch(const Store& store, std::filesystem::path file)
{
    const std::optional<std::string> batch = ReadBatch(file);
    // An unusable file counts as done with, so it does not hold up the batches after it.
    if (!batch)
        co_return true;
    const std::string url = store.endpoint + "/statements";
    engine::RetrySchedule retry;
    for (;;) {
        engine::WebRequest request = engine::WebRequest::Post(url, *batch);
        request.SetHeader("Content-Type", "application/json").SetHeader(std::string(VersionHeader), XapiStatements::Version);
        if (!store.auth.empty())
            request.SetHeader("Authorization", store.auth);
        request.SetTimeout(30).SetMaxBodySize(64 * 1024);
        const engine::WebResult result = co_await request.Send();
        // 409: a statement of this id is stored already, so this batch went out before.
        if (result.Succeeded() || (result.error == engine::WebError::None && result.statusCode == 409)) {
            Log::Info("the learning record store {} took the statements of {}", url, file.filename().string());
            Settle(file, "");
            co_return true;
        }
        if (!Retried(result)) {
            Log::Error("the learning record store {} refused the statements of {} ({}); they are not sent again and "
                       "stay in {}.refused",
                       url, file.filename().string(), Reason(result), file.string());
            Settle(file, ".refused");
            co_return true;
        }
        // No delay means the attempts are used up. The file keeps its ".json" name, so a later
        // KeptBatches finds it again.
        const std::optional<double> delay = retry.AfterFailure();
        if (!delay) {
            Log::Error("the learning record store {} could not be reached after {} attempts ({}); the statements stay "
                       "in {} and are sent at the next start",
                       url, retry.Failures(), Reason(result), file.string());
            co_return false;
        }
        Log::Warning("the statements of {} did not reach {} ({}); sending again in {} s", file.filename().string(), url,
                     Reason(result), *delay);
        co_await engine::Delay(engine::Runtime::Current().Routines(), *delay);
    }
}

} // namespace qel
