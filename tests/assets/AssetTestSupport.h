// Shared pieces of the asset-service tests: a temporary folder, a content source written from a
// table of files, and a content server over a package folder with switchable faults.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include "../engine/web/FramePump.h"
#include "../engine/web/LocalServer.h"

namespace qel::assets::testing {

namespace fs = std::filesystem;

struct TempFolder {
    TempFolder() : path(fs::temp_directory_path() / ("qel-assets-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

inline void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Serves "<root>/<path>" under "/main/<path>" and "/backup/<path>".
class ContentServer {
public:
    explicit ContentServer(fs::path root) : root_(std::move(root))
    {
        // More workers than any downloader may use at once, so that too many transfers would show.
        server_.Server().new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.Server().Get(R"(/(main|backup)/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            InFlight gauge(*this);
            Serve(req.matches[1], req.matches[2], req, res);
        });
        server_.Start();
    }

    std::string Url(const std::string& which) const { return server_.Url("/" + which); }

    std::mutex mutex;
    std::set<std::string> missingOnMain;  // file names answered 404 by /main
    std::set<std::string> dropOnce;       // file names cut after half their bytes, once
    std::set<std::string> ignoreRange;    // file names always answered whole (200)
    std::set<std::string> corrupt;        // file names served with one byte changed
    std::set<std::string> unavailableOnMain; // file names answered 503 by /main
    int outageAfterDrop = 0;              // requests answered 503 after a drop, on every server
    int delayMs = 0;
    std::vector<std::string> ranges;      // Range headers seen
    std::vector<std::string> requested;   // file names asked for, in order
    std::map<std::string, std::size_t> bytesServed; // body bytes sent (or promised) per file name
    int inFlight = 0;
    int maxInFlight = 0;                  // most requests being answered at one time

private:
    struct InFlight {
        explicit InFlight(ContentServer& s) : server(s)
        {
            std::lock_guard lock(server.mutex);
            server.maxInFlight = std::max(server.maxInFlight, ++server.inFlight);
        }
        ~InFlight()
        {
            std::lock_guard lock(server.mutex);
            --server.inFlight;
        }
        ContentServer& server;
    };

    void Serve(const std::string& which, const std::string& name, const httplib::Request& req, httplib::Response& res)
    {
        std::unique_lock lock(mutex);
        if (delayMs > 0) {
            const int delay = delayMs;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            lock.lock();
        }
        const fs::path file = root_ / name;
        // Faults are set per file name, whatever package folder the file is served from.
        const std::string fileName = file.filename().string();
        requested.push_back(fileName);
        if ((which == "main" && missingOnMain.contains(fileName)) || !fs::is_regular_file(file)) {
            res.status = 404;
            return;
        }
        if ((which == "main" && unavailableOnMain.contains(fileName)) || outage > 0) {
            outage = std::max(outage - 1, 0);
            res.status = 503;
            return;
        }
        std::string body = ReadText(file);
        if (corrupt.contains(fileName))
            body[body.size() / 2] ^= 0x5a;
        if (req.has_header("Range"))
            ranges.push_back(req.get_header_value("Range"));
        if (dropOnce.erase(fileName) > 0) {
            const std::size_t half = body.size() / 2;
            bytesServed[fileName] += half;
            outage = outageAfterDrop;
            res.set_chunked_content_provider("application/octet-stream",
                                     [body, half](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= half)
                                             return false; // the connection drops mid-file
                                         sink.write(body.data(), half);
                                         return true;
                                     });
            return;
        }
        if (ignoreRange.contains(fileName)) {
            // Whole body, status 200, whatever Range said, as some servers answer. The library
            // slices any answer to a request that carries ranges, so they are dropped here.
            const_cast<httplib::Request&>(req).ranges.clear();
            res.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size());
                                         sink.done();
                                         return true;
                                     });
            return;
        }
        const std::size_t from = req.ranges.empty() ? 0 : static_cast<std::size_t>(std::max<ssize_t>(req.ranges[0].first, 0));
        bytesServed[fileName] += body.size() - std::min(from, body.size());
        res.set_content(body, "application/octet-stream");
    }

    fs::path root_;
    int outage = 0;
    engine::testing::LocalServer server_;
};

} // namespace qel::assets::testing
