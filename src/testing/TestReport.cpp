/*
 * Turns a test run into two report formats, built as values in memory by Json and JUnit and
 * written to disk by the matching Write methods. Both read the run through its public getters and
 * change nothing in it, so they belong after ContentTest::Finish, when results, frame count and
 * time are final. Text from scripts and content passes through XmlEscaped before it enters the
 * XML.
 */
#include "testing/TestReport.h"

#include "testing/WholeFile.h"

#include <fmt/format.h>

namespace qel::testing {
namespace {

// Escapes both kinds of quotes too, so the result fits an attribute as well as element content.
std::string XmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // A byte 0x01 becomes the four visible characters \x01. The cast to unsigned keeps bytes
        // from 0x80 up out of this branch where char is signed, so UTF-8 sequences pass unchanged.
        default:
            // Control characters other than tab and line breaks are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    return out;
}

std::string FailureText(const ContentTest& test, const ContentTest::Result& r)
{
    std::string text = fmt::format("input script '{}' line {}: {}: expected {}, actual {}", test.ScriptName(), r.check.Line(),
                                   r.check.Describe(), r.check.Expected().dump(), r.actual.dump());
    if (!r.note.empty())
        text += " (" + r.note + ")";
    return text;
}

} // namespace

nlohmann::json TestReport::Json(const ContentTest& test)
{
    nlohmann::json checks = nlohmann::json::array();
    for (const auto& r : test.Results()) {
        nlohmann::json entry{{"file", test.ScriptName()}, {"line", r.check.Line()},   {"check", r.check.Describe()},
                             {"passed", r.passed},         {"expected", r.check.Expected()}, {"actual", r.actual},
                             {"frame", r.frame}};
        // The key is left out when there is no note, so readers must not expect it in every entry.
        if (!r.note.empty())
            entry["note"] = r.note;
        checks.push_back(std::move(entry));
    }
    // The score record is an ordered_json, a different type from the document; dumping and parsing
    // it converts it, and its keys lose their original order. A record that was never raised comes
    // out as null.
    return {{"passed", !test.Failed()},
            {"checks", std::move(checks)},
            {"session_end", test.SessionEndRecord()},
            {"score_record", nlohmann::json::parse(test.ScoreRecord().dump())},
            {"errors", test.Errors()},
            {"script_errors", test.ScriptErrors()},
            {"errors_left_out", test.ErrorsLeftOut()},
            {"frames", test.Frames()},
            {"time", test.Time()}};
}

std::string TestReport::JUnit(const ContentTest& test)
{
    // Only script errors can fail the last test case; other error-level lines appear in the JSON
    // report alone.
    const auto errors = test.ScriptErrors();
    int failures = 0;
    std::string cases;
    for (const auto& r : test.Results()) {
        cases += fmt::format("    <testcase classname=\"{}\" name=\"line {}: {}\">\n", XmlEscaped(test.ScriptName()),
                             r.check.Line(), XmlEscaped(r.check.Describe()));
        if (!r.passed) {
            ++failures;
            const std::string text = XmlEscaped(FailureText(test, r));
            cases += fmt::format("      <failure message=\"{}\">{}</failure>\n", text, text);
        }
        cases += "    </testcase>\n";
    }
    // Written whether or not there were errors, so a run without checks still reports one test.
    cases += fmt::format("    <testcase classname=\"{}\" name=\"no script errors logged\">\n", XmlEscaped(test.ScriptName()));
    if (!errors.empty()) {
        ++failures;
        std::string all;
        for (const auto& e : errors)
            all += e + "\n";
        cases += fmt::format("      <failure message=\"{} script errors logged\">{}</failure>\n", errors.size(), XmlEscaped(all));
    }
    cases += "    </testcase>\n";
    // One more than the checks, for the script error case. With 3 checks, one of them failed, and
    // 2 script errors, the report says 4 tests and 2 failures, as the script errors together count
    // once.
    const std::size_t count = test.Results().size() + 1;
    return fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<testsuites tests=\"{0}\" failures=\"{1}\">\n"
                       "  <testsuite name=\"{2}\" tests=\"{0}\" failures=\"{1}\" time=\"{3}\">\n"
                       "    <system-out>{4}</system-out>\n{5}"
                       "  </testsuite>\n</testsuites>\n",
                       count, failures, XmlEscaped(test.ScriptName()), test.Time(),
                       XmlEscaped(fmt::format("frames {}; session end {}", test.Frames(), test.SessionEndRecord().dump())),
                       cases);
}

void TestReport::WriteJson(const ContentTest& test, const std::filesystem::path& file)
{
    WriteWholeFile(file, Json(test).dump(2) + "\n", "report");
}

void TestReport::WriteJUnit(const ContentTest& test, const std::filesystem::path& file)
{
    WriteWholeFile(file, JUnit(test), "report");
}

} // namespace qel::testing
