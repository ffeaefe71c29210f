/*
 * Exercises loading the preload list, querying it by branch, and loading language tables by
 * package. GetSubPackages has no value to give until Init has read the list, and afterwards
 * answers from the row of the exact branch. LoadPreload also depends on the branch name held by
 * the resources object, so the tests set that name between Init and the call.
 */
#include "config/ConfigManager.h"

#include <gtest/gtest.h>

#include "ConfigContentTest.h"
#include "config/TableKeyNotFound.h"
#include "content/SceneSingleton.h"

namespace qel {
namespace {

using namespace testing;

using ConfigManagerTest = ConfigContentTest;

TEST_F(ConfigManagerTest, ThePreloadListGivesTheBranchSubPackagesAndMarksTheResourcesReady)
{
    EXPECT_EQ(ConfigManager::get_Instance(), config);
    EXPECT_EQ(Await(config->GetSubPackages("A01")), std::nullopt);
    EXPECT_FALSE(resources->get_IsInit());
    Await(config->Init());
    EXPECT_TRUE(resources->get_IsInit());
    EXPECT_EQ(Await(config->GetSubPackages("A01")), (std::vector<std::string>{"CaseA", "Shared"}));
    EXPECT_EQ(Await(config->GetSubPackages("EMPTY")), std::vector<std::string>{});
}

// Branch lookup is case-sensitive: the list holds "A01", so "a01" counts as absent.
TEST_F(ConfigManagerTest, ABranchTheListLacksFaultsWithNotFound)
{
    Await(config->Init());
    EXPECT_THROW(Await(config->GetSubPackages("a01")), TableKeyNotFound);
}

TEST_F(ConfigManagerTest, AMissingPreloadListFaultsInit)
{
    fs::remove(Source() / "Assets/ResN/Common/Config/preloadlisttable");
    EXPECT_THROW(Await(config->Init()), std::runtime_error);
    EXPECT_EQ(config->PreloadList, nullptr);
}

TEST_F(ConfigManagerTest, LoadPreloadLoadsTheFirstPanelOfTheExactBranch)
{
    // The package must be indexed for the panel to be found; the test without this step faults on
    // the same branch.
    Await(resources->CollectPath("Common"));
    Await(config->Init());
    resources->BranchName = "A01";
    Await(config->LoadPreload());
    EXPECT_EQ(ResourcesManager::PreLoadPanel, "CaseMenu");
}

TEST_F(ConfigManagerTest, LoadPreloadOfAnEmptyPreloadListRaisesAnIndexError)
{
    Await(config->Init());
    resources->BranchName = "EMPTY";
    // The EMPTY row exists, so the lookup succeeds and the error comes from taking the first entry
    // of its empty list.
    EXPECT_THROW(Await(config->LoadPreload()), std::out_of_range);
}

TEST_F(ConfigManagerTest, LoadPreloadOfAPanelNeverIndexedFaults)
{
    Await(config->Init());
    resources->BranchName = "A01";
    EXPECT_THROW(Await(config->LoadPreload()), std::exception);
}

TEST_F(ConfigManagerTest, LanguageTablesLoadFreshFromTheirPackage)
{
    auto table = Await(ConfigManager::LoadLanguageTable("Assets/ResN/Common/Language/second.bytes", "Common"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Get("start").Einglish, "Start");
    // The path is the one that just loaded, so the package name alone causes this failure.
    EXPECT_THROW(Await(ConfigManager::LoadLanguageTable("Assets/ResN/Common/Language/second.bytes", "Nope")),
                 std::runtime_error);
}

} // namespace
} // namespace qel
