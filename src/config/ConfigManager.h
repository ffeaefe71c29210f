// The configuration manager: reads the preload list during start-up, tells the start-up sequence
// which sub-packages a branch needs, preloads the branch's first panel and loads language tables
// for the localisation. A component on the main scene found through Instance; its root object
// survives scene loads. Main thread; the tasks complete there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/Tables.h"
#include "content/SceneSingleton.h"
#include "engine/Task.h"

namespace qel {

class ConfigManager final : public SceneSingleton<ConfigManager> {
    QEL_CLASS(ConfigManager, (SceneSingleton<ConfigManager>), (Init, LoadPreloadList, GetSubPackages, LoadPreload),
              (), ())

    static constexpr std::string_view PreloadListLocation = "Assets/ResN/Common/Config/preloadlisttable";

    // Created with the first ConfigManager; lives until the session's reset.
    static inline std::shared_ptr<Tables> Tb;

    // Absent until LoadPreloadList has completed.
    std::shared_ptr<PreloadListTable> PreloadList;

    void Awake() override;

    // Reads the preload list, then tells the resource manager its configuration is ready.
    engine::Task<void> Init();
    engine::Task<void> LoadPreloadList();
    // The branch's sub-packages; none without a preload list; faults (TableKeyNotFound) for a
    // branch the list lacks.
    engine::Task<std::optional<std::vector<std::string>>> GetSubPackages(std::string name);
    // Loads, without placing it, the first panel listed for the current branch.
    engine::Task<void> LoadPreload();
    static engine::Task<std::shared_ptr<LanguageTable>> LoadLanguageTable(std::string name, std::string package);
};

} // namespace qel
