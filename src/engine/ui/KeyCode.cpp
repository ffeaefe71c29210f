/*
 * Converts key codes to names and back through one table, which both lookups scan from the front.
 * The table is built on first use and then kept unchanged, so the two directions cannot disagree
 * about a name.
 */
#include "engine/ui/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace qel::engine {
namespace {

using Entry = std::pair<std::string, KeyCode>;

// Adds one entry per character from first to last, giving each the code at the same distance from
// base. With "Alpha", '0' and Alpha0, the character '3' becomes "Alpha3" with the code Alpha0 + 3,
// so the enum must keep such runs consecutive and in order.
void AddRun(std::vector<Entry>& table, const std::string& prefix, char first, char last, KeyCode base)
{
    for (char c = first; c <= last; ++c)
        table.emplace_back(prefix + c, static_cast<KeyCode>(static_cast<int>(base) + (c - first)));
}

std::vector<Entry> MakeTable()
{
    std::vector<Entry> table = {
        {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
        {"Return", KeyCode::Return},       {"Escape", KeyCode::Escape},         {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},       {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"RightShift", KeyCode::RightShift},
        {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl},
        {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt},
        {"Mouse0", KeyCode::Mouse0},       {"Mouse1", KeyCode::Mouse1},         {"Mouse2", KeyCode::Mouse2},
    };
    AddRun(table, "Alpha", '0', '9', KeyCode::Alpha0);
    AddRun(table, "", 'A', 'Z', KeyCode::A);
    // The names count from 1 but the codes from 0: i = 11 gives "F12" with the code F1 + 11.
    for (int i = 0; i < 12; ++i)
        table.emplace_back("F" + std::to_string(i + 1), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i));
    return table;
}

const std::vector<Entry>& Table()
{
    static const std::vector<Entry> table = MakeTable();
    return table;
}

} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name)
{
    // The match is exact, case included: "a" finds nothing where "A" does.
    for (const auto& [entryName, key] : Table())
        if (entryName == name)
            return key;
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key)
{
    // The returned view points into the static table, so it stays valid after the call.
    for (const auto& [entryName, entryKey] : Table())
        if (entryKey == key)
            return entryName;
    return "None";
}

} // namespace qel::engine
