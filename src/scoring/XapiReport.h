// Reports a session's xAPI statements at its end: to the file named by --xapi-out, or, when the
// settings name a learning record store (lrs_endpoint, with lrs_auth as the Basic authorisation),
// as one batch POST to "<endpoint>/statements". Each batch is kept in "<data-dir>/Statements/"
// until the store accepts it; batches kept by earlier runs go first. A transport failure is sent
// again after 1, 2 and 4 seconds, then the batch stays for the next start; a refusal is logged
// with the store's reason and not sent again. The authorisation is a session secret: masked in
// every log line. Static; main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Task.h"
#include "scoring/XapiStatements.h"

namespace qel {

class XapiReport {
public:
    static constexpr std::string_view EndpointSetting = "lrs_endpoint";
    static constexpr std::string_view AuthSetting = "lrs_auth";
    static constexpr std::string_view FolderName = "Statements";
    static constexpr std::string_view VersionHeader = "X-Experience-API-Version";
    // A batch file larger than this is no batch of ours: it is left where it is, with an error.
    static constexpr std::uintmax_t MaxBatchBytes = 8 * 1024 * 1024;
    // The store's reason is logged up to this many bytes.
    static constexpr std::size_t MaxReasonBytes = 500;

    // Where --xapi-out writes the statements instead of a store; empty: a store, when set.
    static inline std::filesystem::path OutFile;

    // The session's statements: written to OutFile, or kept and sent with the kept batches. Ends
    // when every batch is accepted, refused or kept for later; failures are logged, never thrown.
    [[nodiscard]] static engine::Task<void> Report(XapiSession session, std::optional<nlohmann::ordered_json> record);
    // Sends the batches kept by earlier runs, when a store is set; otherwise ends at once.
    [[nodiscard]] static engine::Task<void> SendKept();

private:
    struct Store {
        std::string endpoint;
        std::string auth;
    };
    // The store of the settings; none when lrs_endpoint is absent (reporting is off).
    static std::optional<Store> ConfiguredStore();
    static engine::Task<void> SendAll(Store store);
    // True when the batch is settled (accepted or refused); false when it stays kept.
    static engine::Task<bool> SendBatch(const Store& store, std::filesystem::path file);
};

} // namespace qel
