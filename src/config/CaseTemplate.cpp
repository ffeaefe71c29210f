/*
 * Holds the texts of a minimal case as constants and writes them out for one branch code. Write
 * checks the code and the folder, fills the code into the templates, builds the binary preload
 * table from the same CSV text it writes, and only then creates files. Templates that pass through
 * fmt::format double their literal braces and mark the branch code with {0}; the canvas and shader
 * variant texts are written as they stand, with single braces.
 */
#include "config/CaseTemplate.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "config/PreloadListTable.h"
#include "config/TableJson.h"
#include "config/TableSource.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// The branch's package takes its files from Assets/ResN/{0}, the folder where Write puts the panel
// prefab, and tags the UI folder there so that the panel counts as one of its UI files.
constexpr std::string_view PackagesJson = R"({{"packages": [
  {{"name": "Common",
   "bundles": [
     {{"name": "scripts.bundle", "paths": ["Assets/ART/LuaSrcipt"]}},
     {{"name": "ui.bundle", "paths": ["Assets/ART/UI"]}},
     {{"name": "config.bundle", "paths": ["Assets/ResN/Common/Config"]}}],
   "tags": {{"UI": ["Assets/ART/UI"], "Config": ["Assets/ResN/Common/Config"]}}}},
  {{"name": "CommonShader",
   "bundles": [{{"name": "shaders.bundle", "paths": ["Assets/ResN/Common/Shader"]}}]}},
  {{"name": "{0}",
   "bundles": [{{"name": "case.bundle", "paths": ["Assets/ResN/{0}"]}}],
   "tags": {{"UI": ["Assets/ResN/{0}/UI"]}}}}
]}}
)";

// The panel name MainPanel must agree in four places: the table defined here, the name passed to
// ShowUIPanelLuaEx, the prefab's file name and the Preloadlist column of the CSV.
constexpr std::string_view MainLua = R"(-- The entry module of case {0}: the player requires it, then calls Main:Init(args) and
-- Main:SetModule(value) and, once the common canvas is up, Main:Start(). Start shows the first
-- panel, MainPanel; its binding root binds the table MainPanel and calls onCreate, then onShow.
-- This case has no steps yet: once the panel is shown it ends its session normally.
Main = {{}}

MainPanel = {{}}

function MainPanel.onCreate()
    print("{0}: MainPanel created")
end

function MainPanel.onShow()
    MainPanel.Content:UpdateView()
    native.EventManager.ExecuteEvent("OnNormalQuit")
end

function Main:Init(args)
    self.args = args
end

function Main:SetModule(value)
    self.module = value
end

function Main:StartHotRenewal(callback)
    callback()
end

function Main:Start()
    native.LayerManager.Ins:ShowUIPanelLuaEx("MainPanel", function() print("{0}: MainPanel is up") end)
end

function Main:Restart()
    self:Start()
end
)";

// Not a format string: running it through fmt::format would fail on its single braces.
constexpr std::string_view CanvasPrefab = R"({
  "name": "Canvas",
  "components": [
    { "type": "RectTransform" },
    { "type": "Canvas", "renderMode": "ScreenSpaceCamera" },
    { "type": "CanvasScaler" },
    { "type": "GraphicRaycaster" }
  ],
  "children": [
    { "name": "FixedLayer", "components": [{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }] },
    { "name": "MostLayer", "components": [{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }] },
    { "name": "TipsLayer", "components": [{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }] },
    { "name": "FloatLayer", "components": [{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }] }
  ]
}
)";

// LayerHierarchy names FixedLayer, which is one of the children of the canvas prefab above.
constexpr std::string_view PanelPrefab = R"({{
  "name": "MainPanel",
  "components": [
    {{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }},
    {{ "type": "UILuaPanel", "LayerHierarchy": "FixedLayer" }},
    {{ "type": "QelBindingRoot" }}
  ],
  "children": [
    {{ "name": "Title", "components": [{{ "type": "RectTransform" }}, {{ "type": "Text", "text": "{0}" }}] }}
  ]
}}
)";

constexpr std::string_view ShaderVariants =
    R"({"variants": [{"shader": "Standard", "keywords": []}, {"shader": "UI/Default", "keywords": ["CLIP_RECT"]}]})"
    "\n";

// For the branch Demo the row reads Demo,Demo,,MainPanel: no sub-packages and one panel to
// preload.
constexpr std::string_view PreloadCsv = "Branch,Name,Subpackages,Preloadlist\n{0},{0},,MainPanel\n";

// Carries the table's bytes in a string so that binary and text files share one write path.
std::string PreloadTableBytes(const std::string& csv)
{
    const auto bytes = BuildTable<PreloadListTable>(TableSource::FromCsv(csv)).Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// Creates the parent folders as needed and throws, naming the file, when it exists already or
// cannot be written.
void WriteNewFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    if (fs::exists(file))
        throw std::runtime_error(file.string() + ": already exists; a new case is never written over files");
    // Binary mode keeps line ends and the table's bytes exactly as given.
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing before the test flushes the stream, so a failure in the last write is noticed too.
    out.close();
    if (!out)
        throw std::runtime_error(file.string() + ": cannot be written");
}

} // namespace

bool CaseTemplate::IsBranchCode(const std::string& code)
{
    // The unsigned char parameter matters: std::isalnum is undefined for negative values, which a
    // plain char may hold. Since no quote, slash, dot or brace passes, the code can go unescaped
    // into JSON, Lua, CSV and paths.
    return !code.empty() && code.size() <= 32 && std::ranges::all_of(code, [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

std::vector<std::string> CaseTemplate::Write(const fs::path& folder, const std::string& branch)
{
    if (!IsBranchCode(branch))
        throw std::invalid_argument("branch code \"" + branch + "\": use 1 to 32 letters, digits, '_' or '-'");
    // An existing but empty folder is accepted; a missing one is created with the first file.
    if (fs::exists(folder) && !fs::is_empty(folder))
        throw std::runtime_error(folder.string() + ": is not empty; a new case goes into a new or empty folder");
    const std::string preload = fmt::format(PreloadCsv, branch);
    // Every text is complete before the loop below writes the first file, so a failure while
    // formatting or building the table leaves the folder untouched.
    const std::vector<std::pair<std::string, std::string>> files{
        {"packages.json", fmt::format(PackagesJson, branch)},
        {"Assets/ART/LuaSrcipt/Main.lua", fmt::format(MainLua, branch)},
        {"Assets/ART/UI/UIPrefab/CommonPrefab/Canvas.prefab", std::string(CanvasPrefab)},
        {fmt::format("Assets/ResN/{}/UI/MainPanel.prefab", branch), fmt::format(PanelPrefab, branch)},
        {"Assets/ResN/Common/Shader/MyShaderVariants.shadervariants", std::string(ShaderVariants)},
        {"tables/preloadlist.csv", preload},
        {"Assets/ResN/Common/Config/preloadlisttable", PreloadTableBytes(preload)},
    };
    std::vector<std::string> written;
    for (const auto& [location, text] : files) {
        WriteNewFile(folder / location, text);
        written.push_back(location);
    }
    return written;
}

} // namespace qel
