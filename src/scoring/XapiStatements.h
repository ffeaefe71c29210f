// Maps one session's score record onto xAPI 1.0.3 statements for a learning record store: an
// "attempted" when the content started, a "scored" per step group, and a "completed" at the end,
// all for one actor (the learner's record on the platform) and one registration. Ids are
// name-based, so the same session always gives the same ids and a resend is taken once. A plain
// function of its inputs; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

struct XapiSession {
    // The platform's address: the actor's account home page and the base of the extension IRI.
    std::string homePage;
    // The learner's record id on the platform: the account name, and the seed of the registration.
    std::string recordId;
    // The content server base and the case code: the case's activity IRI is base "/" code.
    std::string contentBase;
    std::string caseCode;
    // The case's name as the learner saw it; the code when empty.
    std::string caseName;
    std::string institutionNo;
    // Milliseconds since the Unix epoch.
    std::int64_t startedAt = 0;
    std::int64_t endedAt = 0;
};

struct XapiStatements {
    static constexpr const char* Version = "1.0.3";
    static constexpr const char* VerbBase = "http://adlnet.gov/expapi/verbs/";

    // The statements of the session, as a JSON array; without a score record, the "attempted"
    // and "completed" statements only.
    [[nodiscard]] static nlohmann::ordered_json From(const XapiSession& session,
                                                     const std::optional<nlohmann::ordered_json>& scoreRecord);

    // The case's activity IRI.
    [[nodiscard]] static std::string CaseIri(const XapiSession& session);
    // The registration of the session: a name-based UUID of the home page and the record id.
    [[nodiscard]] static std::string Registration(const XapiSession& session);
    // ISO 8601: a UTC timestamp with milliseconds ("2023-11-14T22:13:20.000Z"), a duration in
    // seconds ("PT75S").
    [[nodiscard]] static std::string Timestamp(std::int64_t millisecondsSinceEpoch);
    [[nodiscard]] static std::string Duration(std::int64_t seconds);
    // The wall clock in milliseconds since the Unix epoch, the unit of the statements' times.
    [[nodiscard]] static std::int64_t Now();
};

} // namespace qel
