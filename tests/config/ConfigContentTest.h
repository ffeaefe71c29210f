// The configuration tests' content: a main package with the preload list, two language tables
// and two panels, opened in editor simulation, and the three managers on a scene object.
#pragma once

#include <gtest/gtest.h>

#include "../content/ContentTestSupport.h"
#include "config/ByteBuffer.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "content/ResourcesManager.h"

namespace qel::testing {

struct PreloadRow {
    std::string branch;
    std::vector<std::string> subpackages;
    std::vector<std::string> preload;
};

struct LanguageRow {
    std::string key, chinese, english;
};

// Copies by iterators rather than as a C string, so zero bytes inside the table are kept.
inline std::string Bytes(const ByteBuffer& buffer)
{
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

// Writes the row count, then for each row the branch, a second string made up from it, and the two
// lists. The format has no field names, so this order has to match what the reader of the table
// expects.
inline std::string PreloadTable(const std::vector<PreloadRow>& rows)
{
    ByteBuffer out;
    out.WriteSize(rows.size());
    for (const PreloadRow& row : rows) {
        out.WriteString(row.branch);
        out.WriteString("row " + row.branch);
        out.WriteStringList(row.subpackages);
        out.WriteStringList(row.preload);
    }
    return Bytes(out);
}

// Laid out like the preload table with a count in front, but a row here is just three strings in
// the order key, Chinese, English.
inline std::string LanguageTableBytes(const std::vector<LanguageRow>& rows)
{
    ByteBuffer out;
    out.WriteSize(rows.size());
    for (const LanguageRow& row : rows) {
        out.WriteString(row.key);
        out.WriteString(row.chinese);
        out.WriteString(row.english);
    }
    return Bytes(out);
}

class ConfigContentTest : public ContentTest {
protected:
    // The base set-up comes first, then all files are written, and the simulation is started
    // before the managers are created, so they find the content in place.
    void SetUp() override
    {
        ContentTest::SetUp();
        WriteText(Source() / "packages.json", R"({"packages": [
            {"name": "Common", "bundles": [{"name": "c.bundle", "paths": ["Assets/ResN/Common"]}],
             "tags": {"UI": ["Assets/ResN/Common/UI"], "Language": ["Assets/ResN/Common/Language"]}}]})");
        WriteText(Source() / "Assets/ResN/Common/UI/CaseMenu.prefab", R"({"name": "CaseMenu"})");
        WriteText(Source() / "Assets/ResN/Common/UI/Other.prefab", R"({"name": "Other"})");
        // The rows include awkward cases: EMPTY has two empty lists, and A01x begins with A01, so
        // a lookup by prefix could pick up the wrong row.
        WriteText(Source() / "Assets/ResN/Common/Config/preloadlisttable",
                  PreloadTable({{"A01", {"CaseA", "Shared"}, {"CaseMenu", "Other"}},
                                {"EMPTY", {}, {}},
                                {"A01x", {"Wrong"}, {"Other"}}}));
        // Holds a key with spaces around it and an empty key. The key title comes again in the
        // second file with other texts, so the two tables overlap.
        WriteText(Source() / "Assets/ResN/Common/Language/first.bytes",
                  LanguageTableBytes({{"title", "标题", "Title"}, {" padded ", "留白", "Padded"}, {"", "空", "Empty"}}));
        WriteText(Source() / "Assets/ResN/Common/Language/second.bytes",
                  LanguageTableBytes({{"title", "另一个", "Another"}, {"start", "开始", "Start"}}));
        StartEditorSimulation();
        auto& managers = engine::GameObject::Create("Managers");
        resources = &managers.AddComponent<ResourcesManager>();
        config = &managers.AddComponent<ConfigManager>();
        language = &managers.AddComponent<LanguageManager>();
    }
    template <class T>
    T Await(engine::Task<T> task)
    {
        return PumpResult(runtime, task);
    }

    // Gives the texts of the error lines in the order they were logged, as copies that stay valid
    // if the log is cleared later.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> found;
        for (const LogLine& line : log)
            if (line.level == engine::LogLevel::Error)
                found.push_back(line.text);
        return found;
    }

    // Set in SetUp and owned by the Managers object; a derived fixture that overrides SetUp has to
    // call this one before using them.
    ResourcesManager* resources = nullptr;
    ConfigManager* config = nullptr;
    LanguageManager* language = nullptr;
};

} // namespace qel::testing
