// One queued request to show a panel: its name, whether it is the re-show of a previous panel,
// and what to call once it is shown. A plain value record.
#pragma once

#include <functional>
#include <string>

namespace qel {

struct PanelCacheParam {
    std::string name;
    bool isCloseShowCall = false;
    std::function<void()> callback;
};

} // namespace qel
