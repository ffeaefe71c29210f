// The localisation manager: one merged map from text key to its Chinese and English texts, fed
// with the language tables of each content package as it is brought up, the current language,
// and the text components that follow language changes (refreshed ten per frame). One component
// on the start-up scene, reached as Ins; main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/LanguageTable.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "lua/HotfixSlot.h"

namespace qel {

class TextTranslate;

class LanguageManager final : public engine::Component {
    QEL_CLASS(LanguageManager, (engine::Component),
              (Chinese, English, languageConfigList, get_Ins, Awake, get_Language, set_Language, Init, AddLanguageConfig,
               Translate, RegistrerTranslate, UnregisterTranslate, OnChange),
              (), ())
    QEL_HOTFIX_CLASS(LanguageManager, void())

    static constexpr int Chinese = 0;
    static constexpr int English = 1;
    // Components refreshed before the refresh waits a frame.
    static constexpr std::size_t RefreshBatch = 10;

    static inline engine::Ref<LanguageManager> Ins;

    LanguageManager();

    // Ins as scripts read it: native.LanguageManager.Ins.
    static LanguageManager* get_Ins()
    {
        QEL_HOTFIX_STATIC(get_Ins);
        return Ins.Get();
    }

    // Kept for scripts; the player does not read it.
    std::vector<std::string> languageConfigList;

    void Awake() override;

    int get_Language() const
    {
        QEL_HOTFIX(get_Language);
        return m_Language;
    }
    // 0 (Chinese) or 1 (English) switches and refreshes; any other value is refused with a
    // warning and the language stays.
    void set_Language(int value);

    // Nothing to start: the tables arrive through AddLanguageConfig as packages come up.
    void Init() { QEL_HOTFIX(Init); }
    engine::Task<void> AddLanguageConfig(std::string item, std::string package);
    // Empty and already known keys are logged and skipped; the first table's texts stay.
    void InitLanguageNew(const LanguageTable& tb, const std::string& package);
    // The text in the current language; a key found by neither exact nor trimmed comparison is
    // given back as it is.
    std::string Translate(std::string_view key) const;
    void RegistrerTranslate(TextTranslate& translate);
    void UnregisterTranslate(TextTranslate& translate);
    // Starts refreshing every registered component unless a refresh runs.
    void OnChange();

private:
    using Texts = std::array<std::string, 2>;

    const Texts* Find(std::string_view key) const;
    engine::Routine Refresh();

    int m_Language = Chinese;
    // In merge order, which is the order the trimmed lookup walks.
    std::vector<std::pair<std::string, Texts>> m_LanguageDic;
    std::unordered_map<std::string, std::size_t> _keyIndex;
    std::vector<engine::Ref<TextTranslate>> m_TextTranslatesList;
    bool _isChanging = false;
};

} // namespace qel
