/*
 * Merges language tables into one list of texts and answers lookups in the current language. Awake
 * publishes the instance and hands the resources manager a loader, through which each table is
 * read and merged. An index map gives the fast exact lookup into the list, and a scan of the list
 * is the fallback. A language change starts a routine that refreshes the registered components
 * over several frames.
 */
#include "config/LanguageManager.h"

#include <algorithm>

#include "config/ConfigManager.h"
#include "config/TextTranslate.h"
#include "content/ResourcesManager.h"
#include "engine/Log.h"

namespace qel {

using engine::Log;

namespace {

// The white space trimmed from both ends of a key: ASCII and the Unicode space characters.
constexpr std::array<std::string_view, 25> WhiteSpace = {
    " ",        "\t",       "\n",       "\v",       "\f",       "\r",       "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
    "\xE2\x81\x9F", "\xE3\x80\x80"};

// Gives the byte length of the space at the front, or 0 for none, as one space character may take
// up to three bytes.
std::size_t LeadingSpace(std::string_view text)
{
    for (std::string_view space : WhiteSpace)
        if (text.starts_with(space))
            return space.size();
    return 0;
}

std::size_t TrailingSpace(std::string_view text)
{
    for (std::string_view space : WhiteSpace)
        if (text.ends_with(space))
            return space.size();
    return 0;
}

// Returns a view into the given text, so it lives no longer than that text.
std::string_view Trimmed(std::string_view text)
{
    while (std::size_t n = LeadingSpace(text))
        text.remove_prefix(n);
    while (std::size_t n = TrailingSpace(text))
        text.remove_suffix(n);
    return text;
}

} // namespace

LanguageManager::LanguageManager()
{
    QEL_HOTFIX_CTOR(void());
}

void LanguageManager::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    Ins = this;
    // The loader captures nothing and looks up Ins at each call, so it follows whichever instance
    // is current then.
    ResourcesManager::SetLanguageConfigLoader([](std::string location, std::string package) -> engine::Task<void> {
        if (Ins == nullptr)
            throw std::logic_error("ResourcesManager: no LanguageManager is running to take the language table " + location);
        return Ins->AddLanguageConfig(std::move(location), std::move(package));
    });
}

void LanguageManager::set_Language(int value)
{
    QEL_HOTFIX(set_Language, value);
    // The value later indexes the two-element Texts, so nothing but 0 and 1 may be stored.
    if (value != Chinese && value != English) {
        Log::Warning("LanguageManager: language {} is neither 0 (Chinese) nor 1 (English); it stays {}", value, m_Language);
        return;
    }
    m_Language = value;
    OnChange();
}

// The strings are taken by value so that they outlive the wait; package is still needed after it.
engine::Task<void> LanguageManager::AddLanguageConfig(std::string item, std::string package)
{
    const std::shared_ptr<LanguageTable> table = co_await ConfigManager::LoadLanguageTable(item, package);
    InitLanguageNew(*table, package);
}

void LanguageManager::InitLanguageNew(const LanguageTable& tb, const std::string& package)
{
    for (const auto& record : tb.DataList()) {
        if (record.Key.empty()) {
            Log::Error("多语言有空值！请检查" + package + "表");
            continue;
        }
        // Copies: the manager keeps the texts after the table goes.
        std::string key(record.Key);
        if (_keyIndex.contains(key)) {
            Log::Error("多语言Key：{}重复！", key);
            continue;
        }
        // The index is the list's size before the append, so it must be taken first. Positions,
        // unlike pointers, stay right when the list grows.
        _keyIndex.emplace(key, m_LanguageDic.size());
        m_LanguageDic.emplace_back(std::move(key), Texts{std::string(record.Chinese), std::string(record.Einglish)});
    }
}

// Tries the exact key, then compares with both sides trimmed: "ok" finds a stored " ok ". The scan
// is linear, and the earliest merged entry wins. The result points into the list, so it must not
// be kept across a merge.
const LanguageManager::Texts* LanguageManager::Find(std::string_view key) const
{
    if (auto exact = _keyIndex.find(std::string(key)); exact != _keyIndex.end())
        return &m_LanguageDic[exact->second].second;
    const std::string_view wanted = Trimmed(key);
    auto trimmed = std::ranges::find_if(m_LanguageDic, [wanted](const auto& entry) { return Trimmed(entry.first) == wanted; });
    return trimmed == m_LanguageDic.end() ? nullptr : &trimmed->second;
}

std::string LanguageManager::Translate(std::string_view key) const
{
    QEL_HOTFIX(Translate, key);
    // Texts holds Chinese at 0 and English at 1, matching the language constants.
    if (const Texts* texts = Find(key))
        return (*texts)[static_cast<std::size_t>(m_Language)];
    if (!key.empty())
        Log::Error("不存在key:{}", key);
    return std::string(key);
}

void LanguageManager::RegistrerTranslate(TextTranslate& translate)
{
    QEL_HOTFIX(RegistrerTranslate, translate);
    // Compared by address, so registering a component twice keeps one entry.
    if (std::ranges::find(m_TextTranslatesList, &translate, &engine::Ref<TextTranslate>::Get) == m_TextTranslatesList.end())
        m_TextTranslatesList.emplace_back(&translate);
}

void LanguageManager::UnregisterTranslate(TextTranslate& translate)
{
    QEL_HOTFIX(UnregisterTranslate, translate);
    auto found = std::ranges::find(m_TextTranslatesList, &translate, &engine::Ref<TextTranslate>::Get);
    if (found != m_TextTranslatesList.end())
        m_TextTranslatesList.erase(found);
}

void LanguageManager::OnChange()
{
    QEL_HOTFIX(OnChange);
    if (_isChanging)
        return;
    // Set before the routine starts and cleared at its end, so that two refreshes do not overlap.
    _isChanging = true;
    StartRoutine(Refresh());
}

engine::Routine LanguageManager::Refresh()
{
    // Walks by index and rereads the size, because components may register during a wait and
    // growth would invalidate iterators.
    for (std::size_t i = 0; i < m_TextTranslatesList.size(); ++i) {
        if (m_TextTranslatesList[i] != nullptr)
            m_TextTranslatesList[i]->OnChange();
        if (i % RefreshBatch == 0)
            co_await engine::NextFrame();
    }
    _isChanging = false;
}

} // namespace qel
