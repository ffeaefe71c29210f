/*
 * Covers merging language tables, translating keys in either language, and spreading a language
 * change over the label components. Each test starts with the tables of the Common package already
 * merged, and the merge itself writes errors to the log. Tests that count log entries therefore
 * clear it first. Label refreshes advance with the runtime's frames, so their results depend on
 * how many frames have run.
 */
#include "config/LanguageManager.h"

#include <gtest/gtest.h>

#include "ConfigContentTest.h"
#include "config/TextTranslate.h"
#include "engine/ui/Text.h"

namespace qel {
namespace {

using namespace testing;

class LanguageManagerTest : public ConfigContentTest {
protected:
    void SetUp() override
    {
        ConfigContentTest::SetUp();
        Await(resources->CollectPath("Common"));
    }
};

TEST_F(LanguageManagerTest, CollectPathMergesTheTablesFirstComeFirstKept)
{
    // The merge reports an empty value and a repeated "title", but neither stops it: the other
    // keys remain usable.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"多语言有空值！请检查Common表", "多语言Key：title重复！"}));
    EXPECT_EQ(language->Translate("title"), "标题");
    EXPECT_EQ(language->Translate("start"), "开始");
}

TEST_F(LanguageManagerTest, KeysAreLookedUpTrimmedInBothLanguages)
{
    struct Row {
        int language;
        const char* key;
        const char* text;
    };
    // Trimming covers tabs and the ideographic space U+3000, written here as the bytes E3 80 80,
    // as well as plain spaces.
    for (const Row& row : std::vector<Row>{{0, " title ", "标题"}, {0, "padded", "留白"}, {1, "title\t", "Title"},
                                           {1, "\xE3\x80\x80padded", "Padded"}, {1, " padded ", "Padded"}}) {
        language->set_Language(row.language);
        EXPECT_EQ(language->Translate(row.key), row.text) << row.key;
    }
    log.clear();
    EXPECT_EQ(language->Translate("absent"), "absent");
    EXPECT_EQ(language->Translate(""), "");
    // One error for two lookups: a missing key is returned as its own translation and logged,
    // while an empty key comes back empty and silently.
    EXPECT_EQ(Errors(), std::vector<std::string>{"不存在key:absent"});
}

TEST_F(LanguageManagerTest, ALanguageOtherThanZeroOrOneKeepsThePreviousOneAndWarns)
{
    language->set_Language(1);
    log.clear();
    language->set_Language(2);
    EXPECT_EQ(language->get_Language(), 1);
    EXPECT_EQ(language->Translate("title"), "Title");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, engine::LogLevel::Warning);
}

TEST_F(LanguageManagerTest, TextTranslateRefreshesTenPerFrameAndPicksUpTheNewLanguage)
{
    std::vector<engine::Text*> texts;
    auto& panel = engine::GameObject::Create("Panel");
    for (int i = 0; i < 25; ++i) {
        auto child = std::make_unique<engine::GameObject>("Label" + std::to_string(i));
        texts.push_back(&child->AddComponent<engine::Text>());
        child->AddComponent<TextTranslate>().Key = "title";
        panel.AddChild(std::move(child));
    }
    // The first frame starts the components, and all 25 labels show their text at once; the limit
    // per frame applies to language changes.
    runtime.Frame();
    for (engine::Text* text : texts)
        ASSERT_EQ(text->text, "标题");
    auto english = [&] { return std::ranges::count_if(texts, [](engine::Text* t) { return t->text == "Title"; }); };
    language->set_Language(1);
    std::vector<long> perFrame{english()};
    for (int frame = 0; frame < 4; ++frame) {
        runtime.Frame();
        perFrame.push_back(english());
    }
    // The first label changes inside set_Language itself, then ten follow per frame: 1, 11, 21,
    // and the last four make 25.
    EXPECT_EQ(perFrame, (std::vector<long>{1, 11, 21, 25, 25}));
    // A change during a refresh starts none: the rest are refreshed in the language then current.
    language->set_Language(0);
    language->set_Language(1);
    runtime.Run(4);
    // Switching to 0 refreshed this label at once, and switching back to 1 started no new pass, so
    // it stays Chinese while the other 24 turn English.
    EXPECT_EQ(texts[0]->text, "标题");
    EXPECT_EQ(english(), 24);
    // A component that starts later shows the current language at once.
    auto& late = engine::GameObject::Create("Late");
    auto& lateText = late.AddComponent<engine::Text>();
    late.AddComponent<TextTranslate>().Key = "start";
    runtime.Frame();
    EXPECT_EQ(lateText.text, "Start");
}

TEST_F(LanguageManagerTest, AFailingTableLoadFaultsAndKeepsWhatWasMerged)
{
    EXPECT_THROW(Await(language->AddLanguageConfig("Assets/ResN/Common/Language/none.bytes", "Common")), std::runtime_error);
    EXPECT_EQ(language->Translate("start"), "开始");
}

} // namespace
} // namespace qel
