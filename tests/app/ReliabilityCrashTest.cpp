// Crash safety of the whole game: the headless game plays, skips levels with a rewarded video and
// buys in the shop, and is killed with SIGKILL at moments taken from its own progress: after the
// n-th change to the save's files, so kills land in and between write-outs however fast the
// machine is. After every kill the preference file parses, the level never goes back, nothing
// owned is lost and every item owned since the last kill was paid for in full: no purchase is
// ever half written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/inotify.h>

#include "support/GameProcess.h"
#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/Skins.h"

namespace mk::test {
namespace {

using nlohmann::json;

constexpr int kKills = 40;
// Rounds whose session makes fewer changes than the one drawn end without a kill; these many
// rounds are far more than the kills need.
constexpr int kMaxRounds = 3 * kKills;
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

// Changes to prefs.json and its temporary copies in the data folder, as the game makes them. The
// events that follow each other in a write-out all differ, so none merge however late they are read:
// the count is the same on any machine.
class SaveWatch {
public:
    explicit SaveWatch(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(),
                                          IN_OPEN | IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~SaveWatch() {
        if (fd_ >= 0) close(fd_);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;
    bool Ok() const { return fd_ >= 0; }
    // Drops what happened so far (the test's own reads and writes between runs).
    void Forget() { Drain(); }

    // Counts changes until the child behind `pidfd` ends; with `killAfter`, kills it that many
    // changes in and `pause` later. Returns the changes seen.
    int Follow(int pidfd, std::optional<int> killAfter, std::chrono::microseconds pause) {
        int changes = 0;
        if (pidfd < 0) return changes;
        for (;;) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {pidfd, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return changes;
            }
            changes += Drain();
            if (killAfter && changes >= *killAfter) {
                std::this_thread::sleep_for(pause);
                KillByPidfd(pidfd);
                killAfter.reset();
            }
            if (fds[1].revents) return changes + Drain();
        }
    }

private:
    int Drain() {
        int changes = 0;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return changes;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name).starts_with("prefs.json")) ++changes;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int fd_;
};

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

    SaveWatch watch(data);
    ASSERT_TRUE(watch.Ok()) << "inotify: " << std::strerror(errno);

    // One whole session first: the script works, and its changes to the save set the range of
    // kill moments.
    int wholeChanges = 0;
    RunOptions counting;
    counting.beside = [&](int pidfd) { wholeChanges = watch.Follow(pidfd, std::nullopt, {}); };
    watch.Forget();
    HeadlessRun whole = RunHeadless(dir, SessionScript(before, prices), {"--seed", "5"}, counting, data);
    ASSERT_EQ(whole.run.status, 0) << Describe(whole.run);
    const std::optional<json> afterWhole = ReadPrefs(prefsPath);
    ASSERT_TRUE(afterWhole);
    EXPECT_EQ(IntOr(*afterWhole, "CurLevel", 1), 2);
    EXPECT_EQ(Owned(*afterWhole, prices).size(), 3u);
    ASSERT_GT(wholeChanges, 0);
    before = *afterWhole;

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> killAfter(1, wholeChanges);
    // Half the kills follow the change at once, the rest a little later (within the write-out's
    // flushes or in the frames after it).
    std::uniform_int_distribution<int> pauseMicros(0, 3000);
    int killed = 0, rounds = 0, leftovers = 0;
    for (; killed < kKills && rounds < kMaxRounds; ++rounds) {
        const int round = rounds;
        FreshStartIfSpent(prefsPath, before, prices);
        RunOptions options;
        const int target = killAfter(random);
        const auto pause = std::chrono::microseconds(round % 2 ? pauseMicros(random) : 0);
        options.beside = [&](int pidfd) { watch.Follow(pidfd, target, pause); };
        watch.Forget();
        const HeadlessRun run = RunHeadless(dir, SessionScript(before, prices), {"--seed", std::to_string(round)},
                                            options, data);
        ASSERT_FALSE(run.run.timedOut) << "round " << round << ": " << Describe(run.run);
        if (run.run.signal == SIGKILL) {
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
    // Enough rounds must really end in a kill, or the test shows nothing.
    EXPECT_EQ(killed, kKills) << "only " << killed << " of " << rounds << " rounds ended in a kill";
    RecordProperty("changesPerSession", wholeChanges);
    RecordProperty("rounds", rounds);
    RecordProperty("kills", killed);
    RecordProperty("leftoverTemporaryFiles", leftovers);
}

} // namespace
} // namespace mk::test
