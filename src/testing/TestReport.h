// The report files of a test run: a JSON document of everything the run gathered (checks,
// session-end record, logged errors, frames, time) and a JUnit XML file with one test case per
// check and one for the logged errors, for CI tools. The formats are in docs/content-testing.md.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "testing/ContentTest.h"

namespace qel::testing {

class TestReport {
public:
    TestReport() = delete;

    static nlohmann::json Json(const ContentTest& test);
    static std::string JUnit(const ContentTest& test);
    // Write the file whole (through a temporary beside it); throw std::runtime_error naming the
    // file when it cannot be written.
    static void WriteJson(const ContentTest& test, const std::filesystem::path& file);
    static void WriteJUnit(const ContentTest& test, const std::filesystem::path& file);
};

} // namespace qel::testing
