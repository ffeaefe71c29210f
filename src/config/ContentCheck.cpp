/*
 * Checks a content source folder and gathers every problem as a finding with its file, the fault
 * and a remedy, rather than stopping at the first. Run reads the packages first, because the
 * preload rows are then checked against their names and UI files. Tables are built or decoded in
 * memory, and Main.lua is really run in a Lua environment of its own. Given a built-in version,
 * the packages are also built into a scratch folder and compared with the shipped manifests. The
 * helpers share one findings list and append to it in that order.
 */
#include "config/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <stdlib.h>

#include <fmt/format.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "assets/AssetError.h"
#include "assets/Manifest.h"
#include "assets/PackagePlan.h"
#include "assets/PackageWriter.h"
#include "assets/SafeName.h"
#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/TableJson.h"
#include "config/TableSource.h"
#include "content/ContentScrambler.h"
#include "lua/LuaEnv.h"
#include "lua/LuaError.h"
#include "script/ScriptSandbox.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ScriptFolder = "Assets/ART/LuaSrcipt";
constexpr std::string_view PreloadBinary = "Assets/ResN/Common/Config/preloadlisttable";
constexpr std::string_view LanguageBinary = "Assets/ResN/Common/Language/languagetable";
constexpr std::string_view MainPackage = "Common";
// Opened by the start-up before any case, each with the file it reads first.
const std::pair<std::string_view, std::string_view> StartUpPackages[] = {
    {MainPackage, "Assets/ART/LuaSrcipt/Main.lua"},
    {"CommonShader", "Assets/ResN/Common/Shader/MyShaderVariants.shadervariants"}};
constexpr std::string_view UiTag = "UI";
// Larger source files are refused unread; no table or script of a case comes near.
constexpr std::uintmax_t MaxFileBytes = 16u << 20;
// Main.lua's top level only defines the case's tables and functions; one that runs this long
// does not finish loading.
constexpr int MaxLoadInstructions = 50'000'000;
// MissingFunction tries these in order and reports only the first one absent.
const char* const StartUpFunctions[] = {"Init", "SetModule", "Start"};

using Findings = std::vector<CheckFinding>;

// Gives nothing for a file that is missing, not a regular file, too large or unreadable; callers
// turn that into their own finding.
std::optional<std::string> ReadSmallFile(const fs::path& file)
{
    std::error_code error;
    // The error_code overloads keep a vanished or forbidden file from throwing. The size is taken
    // only once the file is known to be a regular one.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > MaxFileBytes || error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message without the file name it opens with: a finding names its file once.
std::string Reason(std::string message, const fs::path& file)
{
    // With the file a/packages.json, "a/packages.json: bad path" becomes "bad path"; a message
    // that opens otherwise stays whole.
    const std::string prefix = file.string() + ": ";
    if (message.starts_with(prefix))
        message.erase(0, prefix.size());
    return message;
}

// A package as the check sees it: its plan read, and the short names of its UI-tagged files.
struct CheckedPackage {
    std::string name;
    // Stays absent when the entry's plan could not be read; the package still counts as named in
    // packages.json.
    std::optional<assets::PackagePlan> plan;
    // The transparent comparison lets a string_view be looked up without making a string.
    std::set<std::string, std::less<>> panels;
};

// The file Assets/ResN/Demo/UI/MainPanel.prefab gives MainPanel when it carries the UI tag. Folder
// and extension are dropped, so files that share a stem count as one name.
std::set<std::string, std::less<>> PanelNames(const assets::PackagePlan& plan)
{
    std::set<std::string, std::less<>> names;
    for (const auto& bundle : plan.bundles)
        for (const auto& file : bundle.files)
            if (std::ranges::find(file.tags, UiTag) != file.tags.end())
                names.insert(fs::path(file.location).stem().string());
    return names;
}

// Catches entries that parse but hold nothing: a package without bundles, or a bundle whose paths
// yield no files.
void CheckEntryFiles(const fs::path& file, const assets::PackagePlan& plan, Findings& findings)
{
    if (plan.bundles.empty())
        findings.push_back({file.string(), fmt::format("package {} has no bundles", plan.package),
                            "give it a \"bundles\" list with at least one bundle, or remove the package"});
    for (const auto& bundle : plan.bundles)
        if (bundle.files.empty())
            findings.push_back({file.string(),
                                fmt::format("bundle {} of package {} holds no files (its paths are empty)", bundle.name,
                                            plan.package),
                                "put the bundle's files under its paths, or remove the bundle"});
}

// Works in two passes: first the names of all packages, then the plan of each. An empty result
// means that packages.json gave no package at all, and Run then skips the checks that depend on
// it.
std::vector<CheckedPackage> CheckPackages(const fs::path& source, Findings& findings)
{
    const fs::path file = source / "packages.json";
    const auto text = ReadSmallFile(file);
    if (!text) {
        findings.push_back({file.string(), "missing or unreadable",
                            "write packages.json listing the packages and their bundles (docs/content-delivery.md)"});
        return {};
    }
    // Names are collected before any plan is read, so that a package with a broken entry is still
    // found by name later.
    std::vector<CheckedPackage> packages;
    try {
        const auto json = nlohmann::json::parse(*text);
        for (const auto& item : json.at("packages"))
            packages.push_back({item.at("name").get<std::string>(), std::nullopt, {}});
    } catch (const nlohmann::json::exception& e) {
        // Covers broken JSON as well as a missing key or a name of the wrong type, since the
        // library's exceptions share this base.
        findings.push_back({file.string(), fmt::format("does not read: {}", e.what()),
                            "make it a JSON object whose \"packages\" array holds objects with a \"name\""});
        return {};
    }
    // The try is inside the loop, so one bad entry gives one finding and the other packages are
    // still read.
    for (auto& package : packages) {
        try {
            package.plan = assets::ReadPackagePlan(source, package.name);
            package.panels = PanelNames(*package.plan);
            CheckEntryFiles(file, *package.plan, findings);
        } catch (const assets::AssetError& e) {
            findings.push_back({file.string(), fmt::format("package {}: {}", package.name, Reason(e.what(), file)),
                                "make every path of the entry name a file or folder inside the source folder"});
        }
    }
    // Compares names only; whether the package holds the file it is opened for is not looked at
    // here.
    for (const auto& [name, firstFile] : StartUpPackages)
        if (std::ranges::find(packages, name, &CheckedPackage::name) == packages.end())
            findings.push_back({file.string(), fmt::format("there is no package {}, which the start-up opens", name),
                                fmt::format("add the package {} with a bundle holding {}", name, firstFile)});
    return packages;
}

// The table source (tables/<stem>.csv or .json) if there is one, built in memory.
template <class Table>
std::optional<Table> BuildTextTable(const fs::path& source, std::string_view stem, std::string& where,
                                    Findings& findings)
{
    // The CSV file comes first, and a JSON file beside it is not looked at. The path is stored in
    // where as soon as a file exists, even if it then fails, so the caller can tell a broken
    // source from an absent one.
    for (const char* extension : {".csv", ".json"}) {
        const fs::path file = source / "tables" / (std::string(stem) + extension);
        if (!fs::exists(file))
            continue;
        where = file.string();
        const auto text = ReadSmallFile(file);
        if (!text) {
            findings.push_back({where, "cannot be read", "make it a readable file under 16 MiB"});
            return std::nullopt;
        }
        try {
            const auto rows = std::string_view(extension) == ".csv" ? TableSource::FromCsv(*text) : TableSource::FromJson(*text);
            // The rows are encoded and then decoded again, so the result comes through the same
            // table constructor as a binary file.
            ByteBuffer bytes(BuildTable<Table>(rows).Bytes());
            return Table(std::move(bytes));
        } catch (const TableSourceError& e) {
            findings.push_back({where, fmt::format("does not build: {}", e.what()),
                                "correct that row (columns in docs/tables.md), then check again"});
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The binary table the player reads, if the folder holds one.
template <class Table>
std::optional<Table> ReadBinaryTable(const fs::path& source, std::string_view location, std::string_view textStem,
                                     std::string& where, Findings& findings)
{
    const fs::path file = source / location;
    // Absence is no finding here and leaves where empty; the caller decides whether the table was
    // required.
    if (!fs::exists(file))
        return std::nullopt;
    where = file.string();
    const auto text = ReadSmallFile(file);
    try {
        // Thrown so that an unreadable file is reported by the same handler as one that does not
        // decode.
        if (!text)
            throw TableReadError(std::string(Table::TableName), std::nullopt, 0, "cannot be read");
        ByteBuffer bytes(std::vector<std::uint8_t>(text->begin(), text->end()));
        return Table(std::move(bytes));
    } catch (const TableReadError& e) {
        findings.push_back({where, fmt::format("does not read: {}", e.what()),
                            fmt::format("build it again with qel-table from tables/{}.csv or .json", textStem)});
        return std::nullopt;
    }
}

// The preload list the player would read: the binary table when there is one, else the text.
std::optional<PreloadListTable> CheckTables(const fs::path& source, std::string& where, Findings& findings)
{
    std::string textWhere;
    std::string binaryWhere;
    std::string unused;
    // Each source that exists is checked, whichever one ends up being used, so faults in both
    // forms of a table show in one run. The language tables are optional: their faults are
    // reported but their results are dropped.
    auto text = BuildTextTable<PreloadListTable>(source, "preloadlist", textWhere, findings);
    auto binary = ReadBinaryTable<PreloadListTable>(source, PreloadBinary, "preloadlist", binaryWhere, findings);
    (void)BuildTextTable<LanguageTable>(source, "languagetable", unused, findings);
    (void)ReadBinaryTable<LanguageTable>(source, LanguageBinary, "languagetable", unused, findings);
    // Both paths are empty only when neither file exists; a file that exists but fails has already
    // given its own finding.
    if (textWhere.empty() && binaryWhere.empty())
        findings.push_back({(source / "tables/preloadlist.csv").string(), "there is no preload list",
                            fmt::format("write tables/preloadlist.csv with a row for the case and build it into {} "
                                        "with qel-table (docs/tables.md)",
                                        PreloadBinary)});
    where = binaryWhere.empty() ? textWhere : binaryWhere;
    return binary ? std::move(binary) : std::move(text);
}

// The pointer leads into the given vector and is null for an unknown name; it holds only while the
// vector is unchanged.
const CheckedPackage* FindPackage(const std::vector<CheckedPackage>& packages, std::string_view name)
{
    const auto found = std::ranges::find(packages, name, &CheckedPackage::name);
    return found == packages.end() ? nullptr : &*found;
}

// Checks each row twice over: the packages it names must exist, and its first panel must be a
// UI-tagged file in one of them or in the main package.
void CheckPreloadRows(const PreloadListTable& table, const std::string& where,
                      const std::vector<CheckedPackage>& packages, Findings& findings)
{
    for (const auto& row : table.DataList()) {
        // For the branch Demo with the sub-package Extra this is Common, Demo, Extra.
        std::vector<std::string> needed{std::string(MainPackage), std::string(row.Branch)};
        needed.insert(needed.end(), row.Subpackages.begin(), row.Subpackages.end());
        bool allThere = true;
        // Starts at 1 to pass over the main package, whose absence CheckPackages has already
        // reported; otherwise each row would repeat it.
        for (std::size_t i = 1; i < needed.size(); ++i) {
            if (FindPackage(packages, needed[i]))
                continue;
            allThere = false;
            findings.push_back({where,
                                fmt::format("branch {} names the package {}, which packages.json does not have",
                                            row.Branch, needed[i]),
                                fmt::format("add a package {} to packages.json or take it out of the row", needed[i])});
        }
        // A panel is looked for only where every package of the row is there to look in.
        if (!allThere)
            continue;
        // ConfigManager::LoadPreload throws for such a row, so it is reported before a player
        // meets it.
        if (row.Preloadlist.empty()) {
            findings.push_back({where, fmt::format("branch {} names no panel to preload", row.Branch),
                                "put the case's first panel in the row's Preloadlist"});
            continue;
        }
        // Only the first entry is checked because LoadPreload loads only that one.
        const std::string_view panel = row.Preloadlist.front();
        const bool found = std::ranges::any_of(needed, [&](const std::string& name) {
            const CheckedPackage* package = FindPackage(packages, name);
            // The null test is for the main package, the one name that can still be absent at this
            // point.
            return package && package->panels.contains(panel);
        });
        if (!found)
            findings.push_back(
                {where,
                 fmt::format("branch {} preloads the panel {}, which no UI-tagged file of its packages is", row.Branch,
                             panel),
                 fmt::format("add {}.prefab under a folder tagged \"UI\" in {} or one of its packages, or correct the "
                             "name",
                             panel, row.Branch)});
    }
}

// Called by Lua once the instruction count set in CheckMainScript is reached. Raising an error is
// how a hook interrupts a running script, for instance one with an endless loop at its top level.
void StopLongLoad(lua_State* L, lua_Debug*)
{
    luaL_error(L, "does not finish loading within %d instructions", MaxLoadInstructions);
}

// The first start-up function that Main lacks; nothing when Main has them all.
std::optional<std::string> MissingFunction(lua_State* L)
{
    for (const char* name : StartUpFunctions) {
        // Expects the table Main on top of the stack. Each value is popped again before the next
        // lookup, so index -1 keeps meaning Main.
        const bool present = lua_getfield(L, -1, name) == LUA_TFUNCTION;
        lua_pop(L, 1);
        if (!present)
            return name;
    }
    return std::nullopt;
}

// Runs Main.lua as a module and then looks at what it left behind. The start-up functions are only
// looked up, not called. Each failure ends the check, because the later steps need the earlier
// ones to have worked.
void CheckMainScript(const fs::path& source, Findings& findings)
{
    const fs::path folder = source / ScriptFolder;
    const fs::path file = folder / "Main.lua";
    if (!fs::is_regular_file(file)) {
        findings.push_back({file.string(), "missing", "write Main.lua defining the global table Main (docs/scripting.md)"});
        return;
    }
    // A fresh environment for this check alone, so globals that the script sets do not outlive it.
    lua::LuaEnv env(&ScriptSandbox::OpenLibraries);
    // Modules that Main.lua requires come through here too, and are looked up relative to the
    // script folder. The folder is captured by value, so the loader does not depend on this
    // function's local variable.
    env.AddLoader([folder](std::string_view name) -> std::optional<std::string> {
        if (!assets::IsSafeLocation(name))
            return std::nullopt;
        return ReadSmallFile(folder / name);
    });
    // Has to be set before the script runs, since a long load happens inside DoString.
    lua_sethook(env.State(), &StopLongLoad, LUA_MASKCOUNT, MaxLoadInstructions);
    try {
        env.DoString("require('Main.lua')", "check");
    } catch (const lua::LuaError& e) {
        // One line per finding: the message with its line number, without the traceback.
        const std::string message = e.what();
        // Without a line break find returns npos, and substr then keeps the whole message.
        findings.push_back({file.string(), fmt::format("does not load: {}", message.substr(0, message.find('\n'))),
                            "correct the script at the line the message names"});
        return;
    }
    lua_State* L = env.State();
    const lua::StackRestore restore(L);
    // The lookup leaves Main on the stack, where MissingFunction expects it.
    if (lua_getglobal(L, "Main") != LUA_TTABLE) {
        findings.push_back({file.string(), "loads but leaves no global table Main",
                            "define Main = {} with the functions Init, SetModule and Start"});
        return;
    }
    if (const auto missing = MissingFunction(L))
        findings.push_back({file.string(), fmt::format("Main has no function {}, which the start-up calls", *missing),
                            fmt::format("define function Main:{}(...) in Main.lua", *missing)});
}

// Compares bundles by name, hash and size, so their order does not matter. The equal count is
// tested first because the loop visits only a's bundles and would miss an extra one in b.
bool SameBundles(const assets::Manifest& a, const assets::Manifest& b)
{
    if (a.Bundles().size() != b.Bundles().size())
        return false;
    return std::ranges::all_of(a.Bundles(), [&](const assets::BundleInfo& bundle) {
        const auto* other = b.FindBundle(bundle.name);
        return other && other->sha256 == bundle.sha256 && other->size == bundle.size;
    });
}

// Removes the scratch folder the check builds into, whatever happens.
struct ScratchFolder {
    fs::path path;
    // The error_code overload is used because an exception leaving a destructor would end the
    // program.
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

ScratchFolder MakeScratchFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string that ends in
    // them; afterwards pattern holds the real path.
    std::string pattern = (fs::temp_directory_path() / "qel-check-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw assets::AssetError(pattern + ": the scratch folder for the version check cannot be made");
    // Built directly in the caller's variable, so there is no temporary whose destructor would
    // remove the folder early.
    return ScratchFolder{pattern};
}

// Guards the rule that a version number stands for one content: each package is built anew under
// the shipped number and compared with the shipped manifest. It writes only to the scratch folder.
void CheckBuiltinVersion(const BuiltinVersion& builtin, const std::vector<CheckedPackage>& packages, Findings& findings)
{
    // Outside the try below, so failing to make the folder ends Run with an AssetError instead of
    // a finding.
    const ScratchFolder scratch = MakeScratchFolder();
    for (const auto& package : packages) {
        const fs::path shipped =
            builtin.folder / "Packages" / package.name / assets::ManifestFileName(package.name, builtin.version);
        const auto text = ReadSmallFile(shipped);
        // Skips a package without a readable plan, and one whose manifest for this version cannot
        // be read, as with a version not built yet: there is nothing to compare.
        if (!package.plan || !text)
            continue;
        try {
            const auto before = assets::Manifest::Parse(*text, shipped.string());
            // Version and scramble setting are those of the built-in folder, so that a difference
            // in the bundles comes from the content and not from these settings.
            const auto now =
                assets::WritePackage(*package.plan, builtin.version, scratch.path, ContentScrambler(builtin.scramble));
            if (!SameBundles(before, now))
                findings.push_back({shipped.string(),
                                    fmt::format("version {} of package {} is already built with other content",
                                                builtin.version, package.name),
                                    "build with a new --version; a shipped version must keep its content"});
        } catch (const assets::AssetError& e) {
            findings.push_back({shipped.string(), fmt::format("cannot be compared: {}", Reason(e.what(), shipped)),
                                "build the package again into the built-in folder with a new --version"});
        }
    }
}

} // namespace

// Gives one line, such as "Main.lua: missing — write Main.lua".
std::string CheckFinding::Line() const
{
    return fmt::format("{}: {} — {}", file, problem, fix);
}

// Returns the findings in the order of the checks; an empty list means that none of them found a
// problem.
std::vector<CheckFinding> ContentCheck::Run(const fs::path& source, const std::optional<BuiltinVersion>& builtin)
{
    Findings findings;
    const auto packages = CheckPackages(source, findings);
    std::string preloadWhere;
    // Skipped when no package was read, as each row would then complain of packages that one fault
    // in packages.json has hidden.
    if (const auto preload = CheckTables(source, preloadWhere, findings); preload && !packages.empty())
        CheckPreloadRows(*preload, preloadWhere, packages, findings);
    // Needs neither packages nor tables, so it runs even when those checks failed.
    CheckMainScript(source, findings);
    if (builtin)
        CheckBuiltinVersion(*builtin, packages, findings);
    return findings;
}

} // namespace qel
