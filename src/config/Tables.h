// The holder of one table of each kind (the language table and the preload list), and the steps
// that load them through a caller's file loader. Owned by the configuration manager for the
// process; main thread, the tasks complete there.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "config/ByteBuffer.h"
#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/TableRecord.h"
#include "engine/Task.h"

namespace qel {

class Tables {
public:
    using Loader = std::function<engine::Task<ByteBuffer>(std::string file)>;
    using PackageLoader = std::function<engine::Task<ByteBuffer>(std::string file, std::string package)>;

    // Absent until LoadAsync has built them.
    const std::shared_ptr<LanguageTable>& get_LanguageTable() const { return languageTable_; }
    const std::shared_ptr<PreloadListTable>& get_PreloadListTable() const { return preloadListTable_; }

    // Loads "languagetable" then "preloadlisttable", keeps both and resolves them against each other.
    engine::Task<void> LoadAsync(Loader loader);
    // A new table from loader(file, package); the holder does not keep it.
    engine::Task<std::shared_ptr<LanguageTable>> LoadAsyncLanguageTable(PackageLoader loader, std::string file,
                                                                        std::string package) const;
    void TranslateText(const TextTranslator& translator);

private:
    std::shared_ptr<LanguageTable> languageTable_;
    std::shared_ptr<PreloadListTable> preloadListTable_;
};

} // namespace qel
