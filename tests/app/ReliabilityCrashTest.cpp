// Crash safety of the whole game: the headless game plays, skips levels with a rewarded video and
// buys in the shop, and is killed with SIGKILL at random moments. After every kill the
// preference file parses, the level never goes back, nothing owned is lost and every item
// owned since the last kill was paid for in full: no purchase is ever half written.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "support/GameProcess.h"
#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/Skins.h"

namespace mk::test {
namespace {

using nlohmann::json;

constexpr int kKills = 40;
constexpr int kLastPlayableLevel = 12;

struct Item {
    bool dance = false;
    int id = 0;
    auto operator<=>(const Item&) const = default;
};

std::map<Item, int> Prices() {
    std::map<Item, int> prices;
    for (const SkinInfo& s : Skins::All())
        if (s.forSale) prices[{false, s.id}] = s.price;
    for (const WinDance& d : WinDances())
        if (d.price > 0) prices[{true, d.id}] = d.price;
    return prices;
}

int IntOr(const json& prefs, const std::string& key, int fallback) {
    const auto it = prefs.find(key);
    return it != prefs.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string KeyOf(const Item& item) { return (item.dance ? "Anim" : "Maneken") + std::to_string(item.id); }

std::set<Item> Owned(const json& prefs, const std::map<Item, int>& prices) {
    std::set<Item> owned;
    for (const auto& [item, price] : prices)
        if (IntOr(prefs, KeyOf(item), 0) == 1) owned.insert(item);
    return owned;
}

// Empty object when there is no file yet; nullopt when it does not parse as an object.
std::optional<json> ReadPrefs(const std::string& path) {
    if (!fs::exists(path)) return json::object();
    json parsed = json::parse(ReadText(path), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// A session from the menu: up to three purchases of what is not owned yet, in the shop's pages,
// then one level started and skipped with a video (the level goes up). Each step writes the
// file out, so kills land in and between write-outs.
std::string SessionScript(const json& prefs, const std::map<Item, int>& prices) {
    std::string s = "frames 3\nclick btnOpenShop\nframes 2\n";
    const std::set<Item> owned = Owned(prefs, prices);
    int coins = IntOr(prefs, "Coins", 50), bought = 0;
    bool dancePage = false;
    for (const auto& [item, price] : prices) {
        if (owned.count(item) || price > coins || bought == 3) continue;
        if (item.dance && !dancePage) {
            s += "click btnPageAnimations\nframes 1\n";
            dancePage = true;
        }
        s += std::string("click ") + (item.dance ? "cellAnim" : "cellSkin") + std::to_string(item.id) +
             "\nframes 1\nclick btnBuyManeken\nframes 20\n";
        coins -= price;
        ++bought;
    }
    return s + "click btnCloseShop\nframes 2\nclick btnStartLevel\nwait 2\nclick btnStartGame\nwait 2.5\n"
               "click btnSkipLevel\nframes 2\nad watch\nwait 2\nquit\n";
}

// Starts the progress over when every level was played or nothing is left to buy.
void FreshStartIfSpent(const std::string& path, json& prefs, const std::map<Item, int>& prices) {
    int cheapestLeft = 0;
    const std::set<Item> owned = Owned(prefs, prices);
    for (const auto& [item, price] : prices)
        if (!owned.count(item) && (cheapestLeft == 0 || price < cheapestLeft)) cheapestLeft = price;
    if (IntOr(prefs, "CurLevel", 1) < kLastPlayableLevel && cheapestLeft != 0 &&
        cheapestLeft <= IntOr(prefs, "Coins", 50))
        return;
    prefs = json{{"Coins", 20000}, {"CurLevel", 1}, {"NamePlayer", "Crash Tester"}};
    WriteText(path, prefs.dump());
}

TEST(ReliabilityCrash, KilledWhilePlayingAndBuyingTheSaveStaysWholeAndConsistent) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string data = dir / "data";
    const std::string prefsPath = data + "/prefs.json";
    fs::create_directories(data);
    const std::map<Item, int> prices = Prices();
    ASSERT_FALSE(prices.empty());

    json before = json::object();
    FreshStartIfSpent(prefsPath, before, prices);

    // One whole session first: the script works, and its length sets the range of kill times.
    const auto t0 = std::chrono::steady_clock::now();
    HeadlessRun whole = RunHeadless(dir, SessionScript(before, prices), {"--seed", "5"}, {}, data);
    const auto wholeTime = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(whole.run.status, 0) << Describe(whole.run);
    const std::optional<json> afterWhole = ReadPrefs(prefsPath);
    ASSERT_TRUE(afterWhole);
    EXPECT_EQ(IntOr(*afterWhole, "CurLevel", 1), 2);
    EXPECT_EQ(Owned(*afterWhole, prices).size(), 3u);
    before = *afterWhole;

    std::mt19937 random(20240601);
    const auto maxDelay = std::chrono::duration_cast<std::chrono::milliseconds>(wholeTime) * 12 / 10;
    std::uniform_int_distribution<long long> delay(0, std::max<long long>(maxDelay.count(), 1));
    int killed = 0, leftovers = 0;
    for (int round = 0; round < kKills; ++round) {
        FreshStartIfSpent(prefsPath, before, prices);
        RunOptions options;
        options.timeout = std::chrono::milliseconds(delay(random));
        const HeadlessRun run = RunHeadless(dir, SessionScript(before, prices), {"--seed", std::to_string(round)},
                                            options, data);
        if (run.run.timedOut) {
            ++killed;
        } else {
            ASSERT_EQ(run.run.status, 0) << "round " << round << ": " << Describe(run.run);
        }

        const std::optional<json> after = ReadPrefs(prefsPath);
        ASSERT_TRUE(after) << "round " << round << ": prefs.json does not parse:\n" << ReadText(prefsPath);
        SCOPED_TRACE("round " + std::to_string(round) + "\nbefore " + before.dump() + "\nafter  " + after->dump());
        EXPECT_GE(IntOr(*after, "CurLevel", 1), IntOr(before, "CurLevel", 1));

        const std::set<Item> had = Owned(before, prices), has = Owned(*after, prices);
        int paid = 0;
        for (const Item& item : had) EXPECT_TRUE(has.count(item)) << KeyOf(item) << " was lost";
        for (const Item& item : has)
            if (!had.count(item)) paid += prices.at(item);
        // The session earns nothing (no race is won), so the coins fall by exactly what was bought.
        EXPECT_EQ(IntOr(*after, "Coins", 50) + paid, IntOr(before, "Coins", 50));
        const int skin = IntOr(*after, "ActiveManeken", 0), dance = IntOr(*after, "ActiveAnim", 0);
        EXPECT_TRUE(skin == 0 || has.count({false, skin})) << "wears skin " << skin << " without owning it";
        EXPECT_TRUE(dance == 0 || has.count({true, dance})) << "dances " << dance << " without owning it";
        if (::testing::Test::HasFailure()) return;
        before = *after;
    }
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++leftovers;
    // Enough rounds must really end in a kill, or the test shows nothing; the margin is for a
    // loaded machine, where sessions run slower or faster than the one that set the range.
    EXPECT_GE(killed, kKills / 4);
    RecordProperty("kills", killed);
    RecordProperty("leftoverTemporaryFiles", leftovers);
}

} // namespace
} // namespace mk::test
