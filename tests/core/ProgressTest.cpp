/*
 * Checks the player's saved progress: name, coins, current level and owned items. Most calls go
 * through a MenuManager or Progress and end in the World's preferences, which the tests read back
 * directly or through a second menu. The ProgressFile tests put a store on a real file in place of
 * the World's own, to check what is written and at which frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "support/FullDisk.h"
#include "support/TempDirs.h"
#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "play/menus/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"

using namespace mk;

namespace {

// Members are built in this order, so the world and the kept services exist before the menu is
// added.
struct ProgressTest : ::testing::Test {
    World world{42};
    GameObject* kept = AddKeptServices(world);
    MenuManager* menu = world.CreateObject("menu")->AddComponent<MenuManager>();
};

TEST_F(ProgressTest, FreshStoreReadsDefaultsWithoutCreatingKeys) {
    EXPECT_EQ(menu->GetCoins(), 50);
    EXPECT_EQ(menu->GetCurLevel(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CurLevel"));
}

TEST_F(ProgressTest, GeneratedNameIsStoredAndStable) {
    const std::string name = menu->GetNamePlayer();
    ASSERT_EQ(name.rfind("Player ", 0), 0u) << name;
    // "Player " is seven characters long, so the rest must be the number alone.
    const std::string digits = name.substr(7);
    ASSERT_EQ(digits.size(), 4u) << name;
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
    const int n = std::stoi(digits);
    EXPECT_GE(n, 3500);
    EXPECT_LE(n, 9999);
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer"), name);
    // Another scene's menu starts with an empty cache and reads the same name.
    MenuManager* other = world.CreateObject("menu2")->AddComponent<MenuManager>();
    EXPECT_EQ(other->GetNamePlayer(), name);
}

TEST_F(ProgressTest, AStoredEmptyNameStaysEmpty) {
    menu->SetNamePlayer("");
    MenuManager* other = world.CreateObject("menu2")->AddComponent<MenuManager>();
    EXPECT_EQ(other->GetNamePlayer(), "");
    // The first call filled the cache with an empty text. The second must not take that for a name
    // not yet loaded and generate one.
    EXPECT_EQ(other->GetNamePlayer(), "");
    // The default "x" would come back if the key were missing, so this shows that the empty name
    // is really stored.
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer", "x"), "");
}

TEST(ProgressFile, ANameOfAnotherKindInTheFileReadsAsNoNameAndIsReplaced) {
    const std::string path = test::FreshDir("progress") + "/prefs.json";
    std::ofstream(path) << R"({"NamePlayer": 42, "Coins": 70})";
    World world{7};
    auto store = std::make_unique<PreferenceStore>(path);
    store->Load();
    // The store is loaded and handed over before the menu exists, so the menu's first read already
    // sees the file's values.
    world.SetPreferences(std::move(store));
    MenuManager* menu = world.CreateObject("menu")->AddComponent<MenuManager>();
    const std::string name = menu->GetNamePlayer();
    EXPECT_EQ(name.rfind("Player ", 0), 0u) << name;
    ASSERT_TRUE(world.Preferences().Save());
    std::ifstream in(path);
    const nlohmann::json saved = nlohmann::json::parse(in);
    // Comparing the whole file shows that the number was replaced by the generated name and that
    // Coins was left alone.
    EXPECT_EQ(saved, nlohmann::json({{"NamePlayer", name}, {"Coins", 70}}));
}

TEST_F(ProgressTest, CoinsRefreshTheLabelWhenThereIsOne) {
    menu->SetCoins(-7);  // stored unchanged
    EXPECT_EQ(menu->GetCoins(), -7);
    Text* label = world.CreateObject("text_coins")->AddComponent<Text>();
    menu->text_coins = label;
    menu->SetCoins(120);
    EXPECT_EQ(label->text, "120");
    // The menu is not told that its label is gone, so the next SetCoins must store the value
    // without writing to a destroyed Text.
    world.Destroy(&label->gameObject());
    menu->SetCoins(5);
    EXPECT_EQ(menu->GetCoins(), 5);
}

TEST_F(ProgressTest, AHandEditedLevelBelowOneReadsAsTheFirstLevel) {
    for (int stored : {0, -3, std::numeric_limits<int>::min()}) {
        PlayerPrefs::SetInt("CurLevel", stored);
        EXPECT_EQ(menu->GetCurLevel(), 1) << stored;
    }
}

TEST(ProgressFile, ALevelGoesOutAtTheFrameEndWithItsHappeningWhateverTheWait) {
    const std::string dir = test::FreshDir("progress");
    const std::string path = dir + "/prefs.json";
    World world{7};
    world.SetPreferences(std::make_unique<PreferenceStore>(path));
    MenuManager* menu = world.CreateObject("menu")->AddComponent<MenuManager>();
    {
        // The disk refuses writes only while this object lives, so the block ends the fault but
        // not the wait that the failed save started.
        test::FullDisk disk(dir, test::FullDisk::Kind::FileSizeLimit);
        ASSERT_TRUE(disk.Ready());
        menu->SetCoins(70);
        world.Frame(1.0 / 60);  // fails: a wait before the next try starts
    }
    menu->SetCoins(80);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(std::filesystem::exists(path)) << "a plain change sits the wait out";
    menu->SetCoins(130);
    // A level change cuts the wait short. The save still happens at the end of the frame and not
    // inside the setter, so coins and level reach the file together.
    menu->SetCurLevel(2);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written in the middle of a happening";
    world.Frame(1.0 / 60);
    EXPECT_FALSE(world.Preferences().IsDirty());
    std::ifstream in(path);
    // The earlier amounts, 70 and 80, never reached the disk; the first file written holds the
    // final pair.
    EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json({{"Coins", 130}, {"CurLevel", 2}}));
}

TEST_F(ProgressTest, OwnershipNeedsExactlyOneAndIdZeroIsFree) {
    struct Case {
        const char* key;
        int value;
        int id;
        bool owned;
    };
    // Only a stored 1 means owned, so 2 and -1 do not count. Id 0 is owned even with a 0 stored
    // under its key.
    const Case cases[] = {
        {"Maneken3", 1, 3, true}, {"Maneken4", 2, 4, false}, {"Maneken0", 0, 0, true}, {"Maneken5", -1, 5, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(c.key, c.value);
        EXPECT_EQ(Progress::IsSkinOwned(c.id), c.owned) << c.key;
    }
    EXPECT_FALSE(Progress::IsSkinOwned(9)) << "absent key";
    EXPECT_TRUE(Progress::IsAnimOwned(0));
    EXPECT_FALSE(Progress::IsAnimOwned(1));
    EXPECT_EQ(Progress::ActiveSkin(), 0);
}

TEST(SaturatingAddTest, NeverOverflows) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(SaturatingAdd(kMax, 50), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    // The sum lands exactly on the maximum, the last result that needs no clamping.
    EXPECT_EQ(SaturatingAdd(kMax - 50, 50), kMax);
    EXPECT_EQ(SaturatingAdd(-5, 10), 5);
}

} // namespace
