/*
 * Loads the tables one after the other and shares them through pointers. Both are built before
 * either member changes, so a failed load or an unreadable file leaves the holder with what it
 * had. Resolving comes last, when the directory can offer both tables to each.
 */
#include "config/Tables.h"

namespace qel {

engine::Task<void> Tables::LoadAsync(Loader loader)
{
    ByteBuffer languageBytes = co_await loader("languagetable");
    auto language = std::make_shared<LanguageTable>(std::move(languageBytes));
    ByteBuffer preloadBytes = co_await loader("preloadlisttable");
    auto preload = std::make_shared<PreloadListTable>(std::move(preloadBytes));
    languageTable_ = language;
    preloadListTable_ = preload;
    // The directory holds plain pointers; the local shared pointers keep the tables alive during
    // the Resolve calls.
    const TableDirectory directory = {{std::string(LanguageTable::TableName), language.get()},
                                      {std::string(PreloadListTable::TableName), preload.get()}};
    language->Resolve(directory);
    preload->Resolve(directory);
}

engine::Task<std::shared_ptr<LanguageTable>> Tables::LoadAsyncLanguageTable(PackageLoader loader, std::string file,
                                                                            std::string package) const
{
    ByteBuffer bytes = co_await loader(std::move(file), std::move(package));
    co_return std::make_shared<LanguageTable>(std::move(bytes));
}

void Tables::TranslateText(const TextTranslator& translator)
{
    // Either table is still null before the first load, and is then passed over.
    if (languageTable_)
        languageTable_->TranslateText(translator);
    if (preloadListTable_)
        preloadListTable_->TranslateText(translator);
}

} // namespace qel
