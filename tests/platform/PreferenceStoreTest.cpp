/*
 * Checks a store of integer and text preferences, first in memory and then against real files that
 * are missing, damaged, unreadable, on a full disk, or cut off by a killed writer. File tests
 * share a fixture that gives each test a fresh folder, and they judge results by reading the JSON
 * back and listing folder names, so stray temporary files show up. A LogCapture has to exist
 * before the step whose messages are counted, which is why its place in a test matters. Tests that
 * fork end the child with _exit, so the child does not run the parent's test framework or folder
 * cleanup. The last tests cover the PlayerPrefs facade over the current World and the choice and
 * creation of the data folder.
 */
#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/PendingSave.h"
#include "platform/World.h"
#include "support/FullDisk.h"
#include "support/NoPermission.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Owns one new folder under /tmp for as long as the object lives. Keep it alive until the last
// check on its files, because the destructor deletes the whole tree.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/maneken-prefs-XXXXXX";
        const char* made = mkdtemp(pattern);
        // On failure mkdtemp returns null and path_ stays empty. SetUp looks for that, and the
        // destructor then has nothing to delete.
        if (made) path_ = made;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of a destructor.
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, the same as an
// empty file, so tests that need to tell the two apart also list the folder or parse the text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content and closes the file on return, so a store may load it straight
// afterwards. Parent folders have to exist already.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. Sorting lets tests compare against a fixed list,
    // in which subfolders appear beside files.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts lines of level Error alone. Tests that must also rule out Info lines compare
// log.Lines().size() instead.
int ErrorCount(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) ++n;
    return n;
}

// GoogleTest builds a new fixture object for each test, so each one starts in an empty folder and
// cannot see another's files.
class PreferenceStoreFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use paths
    // such as "/prefs.json" at the root.
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()) << "mkdtemp failed"; }
    std::string Dir() const { return folder_.Path(); }
    std::string Prefs() const { return folder_.Path() + "/prefs.json"; }

    TempFolder folder_;
};

// ---------------------------------------------------------------- keys and values

TEST(PreferenceStore, KeysAreCaseSensitiveAndTypedReadsFallBackToDefaults) {
    PreferenceStore store;
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetInt("Coins", 50), 50);
    EXPECT_EQ(store.GetString("NamePlayer"), "");
    EXPECT_EQ(store.GetString("NamePlayer", "Guest"), "Guest");
    // The reads above returned a default of 50, and that must not have stored an entry.
    EXPECT_FALSE(store.HasKey("Coins"));

    store.SetInt("Coins", 120);
    store.SetString("NamePlayer", "Ann");
    EXPECT_EQ(store.GetInt("Coins", 50), 120);
    EXPECT_TRUE(store.HasKey("Coins"));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 50), 50);
    EXPECT_EQ(store.GetString("NamePlayer"), "Ann");
    EXPECT_EQ(store.GetString("nameplayer", "x"), "x");

    // An entry of the other kind reads as absent, though the key exists.
    EXPECT_EQ(store.GetInt("NamePlayer", 7), 7);
    EXPECT_EQ(store.GetString("Coins", "none"), "none");
    EXPECT_TRUE(store.HasKey("NamePlayer"));

    // Writing the other kind replaces the entry.
    store.SetString("Coins", "many");
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    EXPECT_EQ(store.GetString("Coins"), "many");

    // The extremes of int must come back exactly, so no in-range value may be reserved as a marker
    // for "absent".
    store.SetInt("Max", INT_MAX);
    store.SetInt("Min", INT_MIN);
    EXPECT_EQ(store.GetInt("Max"), INT_MAX);
    EXPECT_EQ(store.GetInt("Min"), INT_MIN);
}

TEST(PreferenceStore, OnlyRealChangesMarkDirtyAndMemoryStoreSavesWithoutFile) {
    PreferenceStore store;
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("CurLevel", 1);
    EXPECT_TRUE(store.IsDirty());
    // With no file behind it, Save still reports success and clears the dirty flag, so callers
    // need no special case for a memory store.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.FilePath().empty());

    store.SetInt("CurLevel", 1);
    store.SetString("NamePlayer", "");
    EXPECT_TRUE(store.IsDirty()) << "a new empty text is a change";
    store.Save();
    // The entry now exists with this same text, so unlike the first time nothing changes and the
    // store stays clean.
    store.SetString("NamePlayer", "");
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("CurLevel", 2);
    EXPECT_TRUE(store.IsDirty());
    store.SaveIfChanged();
    EXPECT_FALSE(store.IsDirty());

    EXPECT_EQ(store.ToJson(), json({{"CurLevel", 2}, {"NamePlayer", ""}}));
}

// ---------------------------------------------------------------- the file

TEST_F(PreferenceStoreFile, RoundTripThroughFileCreatesFolders) {
    // Neither "nested" nor "deeper" exists yet, so Save has to create both levels before it can
    // write.
    const std::string path = Dir() + "/nested/deeper/prefs.json";
    {
        // This scope destroys the first store before the file is examined, so what the second one
        // returns can come from the file alone.
        PreferenceStore store(path);
        store.Load();
        EXPECT_FALSE(store.HasKey("Coins"));
        store.SetInt("Coins", 50);
        store.SetInt("Min", INT_MIN);
        store.SetInt("Max", INT_MAX);
        // Non-ASCII letters, quotes and a backslash cover both UTF-8 and the escapes that JSON
        // text needs.
        store.SetString("NamePlayer", "Zoë \"quoted\" \\ 名前");
        store.SetString("Empty", "");
        store.SetInt("Maneken10", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(NamesIn(Dir() + "/nested/deeper"), std::vector<std::string>{"prefs.json"}) << "temporary file left";

    json onDisk = json::parse(ReadFile(path));
    ASSERT_TRUE(onDisk.is_object());
    EXPECT_TRUE(onDisk["Coins"].is_number_integer());
    EXPECT_TRUE(onDisk["NamePlayer"].is_string());

    LogCapture log;
    PreferenceStore again(path);
    again.Load();
    EXPECT_EQ(ErrorCount(log), 0);
    // Filling the store from its file is no change, or every start of the game would cause a
    // needless write.
    EXPECT_FALSE(again.IsDirty());
    EXPECT_EQ(again.GetInt("Coins"), 50);
    EXPECT_EQ(again.GetInt("Min"), INT_MIN);
    EXPECT_EQ(again.GetInt("Max"), INT_MAX);
    EXPECT_EQ(again.GetInt("Maneken10"), 1);
    EXPECT_EQ(again.GetString("NamePlayer"), "Zoë \"quoted\" \\ 名前");
    // HasKey is asked here because a read of the text alone would look the same if the entry had
    // been lost.
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_EQ(again.ToJson(), onDisk);
}

TEST_F(PreferenceStoreFile, MissingFileIsAnEmptyStoreWithoutMessage) {
    LogCapture log;
    PreferenceStore store(Prefs());
    store.Load();
    EXPECT_TRUE(store.ToJson().empty());
    EXPECT_TRUE(log.Lines().empty());
    // Load must not create the file either; that is left to the first save.
    EXPECT_TRUE(NamesIn(Dir()).empty());
}

TEST_F(PreferenceStoreFile, ReloadDropsEntriesNoLongerInFile) {
    PreferenceStore store(Prefs());
    store.SetInt("Coins", 5);
    store.SetInt("Gone", 1);
    store.Save();
    // The file now lacks Gone, which the store still holds in memory. Load has to replace the
    // entries, not merge them, so Coins goes from 5 to 9 and Gone disappears.
    WriteFile(Prefs(), R"({"Coins": 9})");
    store.Load();
    EXPECT_EQ(store.ToJson(), json({{"Coins", 9}}));
}

// An object holding an object ... `depth` deep, the top one included.
std::string Nested(int depth) {
    // The innermost {} is itself one level, so both loops run depth - 1 times: depth 3 gives {"a":
    // {"a": {}}} and depth 1 gives {}.
    std::string text;
    for (int i = 1; i < depth; ++i) text += "{\"a\": ";
    text += "{}";
    for (int i = 1; i < depth; ++i) text += "}";
    return text;
}

// Each case goes through the same path: load, find an empty store, log one error, keep the damaged
// bytes under a new name, then save afresh under the old one.
TEST_F(PreferenceStoreFile, UnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        std::string content;
        std::string fault = "";
    };
    // Nested(65) is one level past the limit, and the array case reaches 101 because the enclosing
    // object counts too. The NUL case passes its length, 12 + 1 + 1 + 15 = 29 bytes, since a
    // string built from a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        // Hand-made files that the parse would take but that would crash or balloon a write-out.
        {"nested 50,000 deep", Nested(50000), "nested deeper than 64 levels"},
        {"nested 65 deep", Nested(65), "nested deeper than 64 levels"},
        {"arrays nested deep", "{\"a\": " + std::string(100, '[') + std::string(100, ']') + "}",
         "nested deeper than 64 levels"},
        {"over 1 MiB", "{\"Coins\": 5, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}", "larger than 1 MiB"},
        {"not json", "coins=5"},
        {"empty", ""},
        {"truncated", R"({"Coins": 5, "CurLev)"},
        {"array", R"([{"Coins": 5}])"},
        {"number", "42"},
        {"text", R"("Coins")"},
        {"null", "null"},
        {"broken utf-8", "{\"NamePlayer\": \"\xff\xfe\"}"},
        {"trailing garbage", R"({"Coins": 5} x)"},
        // The parse would stop at the NUL and drop what follows it on the next save.
        {"NUL then more", std::string("{\"Coins\": 5}\n\0{\"CurLevel\": 3}", 29),
         "holds a NUL byte, which JSON text never does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so that the single name expected below cannot be a leftover of the
        // case before.
        TempFolder folder;
        const std::string path = folder.Path() + "/prefs.json";
        WriteFile(path, c.content);

        LogCapture log;
        PreferenceStore store(path);
        store.Load();
        EXPECT_TRUE(store.ToJson().empty());
        EXPECT_EQ(store.GetInt("Coins", 50), 50);
        // Fatal on a mismatch, because the checks below index the first log line.
        ASSERT_EQ(ErrorCount(log), 1);
        EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos) << log.Lines()[0].text;
        // The bound keeps the message from quoting the file, which in the largest case is over a
        // million characters.
        EXPECT_LT(log.Lines()[0].text.size(), 400u);

        auto names = NamesIn(folder.Path());
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(names[0].rfind("prefs.json.bad-", 0), 0u) << names[0];
        // The time stamp differs from run to run, so only the length is compared: 15 characters of
        // prefix and 16 of stamp.
        EXPECT_EQ(names[0].size(), std::string("prefs.json.bad-20240101T000000Z").size()) << names[0];
        EXPECT_EQ(ReadFile(folder.Path() + "/" + names[0]), c.content) << "the broken file must be kept as it was";

        // The next write-out starts a fresh file beside the kept one.
        store.SetInt("Coins", 60);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(json::parse(ReadFile(path)), json({{"Coins", 60}}));
    }
}

TEST_F(PreferenceStoreFile, NestingUpToTheLimitIsKeptAndWrittenBack) {
    // Brackets inside texts are no nesting.
    const std::string brackets = "\"" + std::string(200, '{') + "\\\"[\"";
    // The enclosing object is level 1 and Nested(63) adds 63, which lands exactly on the limit of
    // 64. The odd text holds 200 braces, then an escaped quote and a bracket, so a depth count
    // that ends the text at \" or looks inside it would go wrong.
    WriteFile(Prefs(), "{\"deep\": " + Nested(63) + ", \"odd\": " + brackets + ", \"Coins\": 7}");
    LogCapture log;
    PreferenceStore store(Prefs());
    store.Load();
    // The entry "deep" is an object, neither integer nor text, so it is reported once while the
    // file as a whole is accepted.
    EXPECT_EQ(ErrorCount(log), 1) << "only the line about the entries of other kinds";
    EXPECT_EQ(store.GetInt("Coins"), 7);
    EXPECT_EQ(store.GetString("odd"), std::string(200, '{') + "\"[");
    store.SetInt("Coins", 8);
    ASSERT_TRUE(store.Save());
    PreferenceStore again(Prefs());
    again.Load();
    // What was saved has to pass the same depth check on the way back in, so writing must not add
    // a level.
    EXPECT_EQ(again.ToJson(), store.ToJson());
    EXPECT_EQ(NamesIn(Dir()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreFile, RepeatedBreakageKeepsEveryBrokenFile) {
    // All three moves can fall within the same second, so a name made from the time stamp alone
    // would collide and one broken file would replace another.
    for (int i = 0; i < 3; ++i) {
        WriteFile(Prefs(), "broken " + std::to_string(i));
        PreferenceStore store(Prefs());
        store.Load();
    }
    auto names = NamesIn(Dir());
    ASSERT_EQ(names.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& name : names) contents.push_back(ReadFile(Dir() + "/" + name));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(PreferenceStoreFile, FolderInPlaceOfFileIsMovedAside) {
    // A folder under the file's name can neither be read as JSON nor be replaced by a file, so it
    // has to leave that name before Save can succeed.
    ASSERT_EQ(mkdir(Prefs().c_str(), 0755), 0);
    LogCapture log;
    PreferenceStore store(Prefs());
    store.Load();
    EXPECT_EQ(ErrorCount(log), 1);
    store.SetInt("Coins", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(json::parse(ReadFile(Prefs())), json({{"Coins", 1}}));
}

TEST_F(PreferenceStoreFile, EntriesOfOtherKindsAreKeptButReadAsDefaults) {
    // Max and Min are the last values that fit an int, while TooBig and TooSmall lie one step
    // beyond. Huge is 2^64 - 1, too large even for a signed 64-bit integer, so a check that first
    // narrows the number would misjudge it.
    const json original = json::parse(R"({
        "Coins": 80,
        "Max": 2147483647,
        "Min": -2147483648,
        "TooBig": 2147483648,
        "TooSmall": -2147483649,
        "Huge": 18446744073709551615,
        "Float": 1.5,
        "WholeFloat": 5.0,
        "Flag": true,
        "Nothing": null,
        "List": [1, 2],
        "Nested": {"a": 1},
        "NamePlayer": "Ann"
    })");
    WriteFile(Prefs(), original.dump());
    const std::vector<std::string> wrong = {"TooBig", "TooSmall", "Huge", "Float", "WholeFloat",
                                            "Flag", "Nothing", "List", "Nested"};

    LogCapture log;
    PreferenceStore store(Prefs());
    store.Load();
    EXPECT_EQ(ErrorCount(log), static_cast<int>(wrong.size()));
    for (const auto& key : wrong) {
        SCOPED_TRACE(key);
        // The quotes belong to the search text: a bare Float would also match the line about
        // "WholeFloat" and give two.
        EXPECT_EQ(log.CountContaining("\"" + key + "\""), 1);
        // The entry exists, yet both typed reads return their defaults. Code that uses HasKey to
        // decide whether a value is usable has to allow for that.
        EXPECT_TRUE(store.HasKey(key));
        EXPECT_EQ(store.GetInt(key, -7), -7);
        EXPECT_EQ(store.GetString(key, "dflt"), "dflt");
    }
    EXPECT_EQ(store.GetInt("Coins"), 80);
    EXPECT_EQ(store.GetInt("Max"), INT_MAX);
    EXPECT_EQ(store.GetInt("Min"), INT_MIN);
    EXPECT_EQ(store.GetString("NamePlayer"), "Ann");
    // ToJson includes the entries the typed reads skip, which is what lets the save below carry
    // them along.
    EXPECT_EQ(store.ToJson(), original);

    store.SetInt("Coins", 90);
    ASSERT_TRUE(store.Save());
    json expected = original;
    expected["Coins"] = 90;
    EXPECT_EQ(json::parse(ReadFile(Prefs())), expected) << "unknown entries must survive a write-out";

    // 5.0 compares equal to 5 in JSON, yet only a real integer counts as set.
    store.SetInt("WholeFloat", 5);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("WholeFloat"), 5);
    store.Save();
    EXPECT_TRUE(json::parse(ReadFile(Prefs()))["WholeFloat"].is_number_integer());
}

TEST_F(PreferenceStoreFile, BrokenUtf8TextStillSaves) {
    PreferenceStore store(Prefs());
    // The literal is split because a hex escape takes every hex digit that follows, and B is one.
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on such text unless told to
    // replace it.
    store.SetString("NamePlayer", "A\xff" "B");
    store.SetInt("Coins", 3);
    LogCapture log;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ErrorCount(log), 0);
    PreferenceStore again(Prefs());
    again.Load();
    EXPECT_EQ(again.GetInt("Coins"), 3);
    // The bad byte comes back as U+FFFD, whose UTF-8 form is EF BF BD; the letters around it are
    // untouched.
    EXPECT_EQ(again.GetString("NamePlayer"), "A\xEF\xBF\xBD" "B");
}

// ---------------------------------------------------------------- failed write-outs

// Frames of `seconds` at 60 per second, each ending with the store's write-out.
void RunFrames(PreferenceStore& store, double seconds) {
    // No real time passes here. The store learns of time from the seconds handed to it, so long
    // retry waits run through at once; 0.5 seconds makes about 30 calls.
    for (double t = 0; t < seconds; t += 1.0 / 60) store.SaveAtFrameEnd(1.0 / 60);
}

TEST_F(PreferenceStoreFile, FailedWriteStaysOwedAndIsRetriedUntilItWorks) {
    PreferenceStore store(Prefs());
    store.SetInt("Coins", 50);
    store.SetInt("CurLevel", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFile(Prefs());

    // A file-size limit stops even root from writing.
    auto disk = std::make_unique<test::FullDisk>(Dir(), test::FullDisk::Kind::FileSizeLimit);
    ASSERT_TRUE(disk->Ready());
    LogCapture log;
    store.SetInt("Maneken3", 1);
    store.SaveAtFrameEnd(1.0 / 60);
    ASSERT_EQ(ErrorCount(log), 1);
    EXPECT_NE(log.Lines()[0].text.find(Prefs()), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(std::strerror(EFBIG)), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(store.IsDirty()) << "the purchase is still owed to the disk";

    // Many frames and more changes while the disk refuses: still the one line.
    for (int coins = 51; coins < 80; ++coins) {
        store.SetInt("Coins", coins);
        RunFrames(store, 0.5);
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    // A failed attempt must leave the last good file byte for byte as it was.
    EXPECT_EQ(ReadFile(Prefs()), before);

    // Space is back: a later frame end writes it all without another change, and says so once.
    disk.reset();
    // A retry wait may have only just begun when the space returns, so the frames have to cover
    // the longest wait, with a second to spare.
    RunFrames(store, PendingSave::kLongestWait + 1);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(json::parse(ReadFile(Prefs())), json({{"Coins", 79}, {"CurLevel", 1}, {"Maneken3", 1}}));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].text, "Saved preferences to " + Prefs() + " again");
    EXPECT_EQ(NamesIn(Dir()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreFile, TheExitWritesWhatAFailedFrameEndOwes) {
    PreferenceStore store(Prefs());
    auto disk = std::make_unique<test::FullDisk>(Dir(), test::FullDisk::Kind::FileSizeLimit);
    ASSERT_TRUE(disk->Ready());
    LogCapture log;
    store.SetInt("Maneken3", 1);
    store.SaveAtFrameEnd(1.0 / 60);
    // Confirms that something is still owed; otherwise the save below would have nothing to prove.
    ASSERT_TRUE(store.IsDirty());
    disk.reset();
    store.SaveIfChanged();  // at once, whatever wait is running
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(json::parse(ReadFile(Prefs())), json({{"Maneken3", 1}}));
}

TEST_F(PreferenceStoreFile, DataFolderThatIsAFileFailsWithOneErrorThenRecovers) {
    const std::string notAFolder = Dir() + "/data";
    WriteFile(notAFolder, "I am a file");
    const std::string path = notAFolder + "/sub/prefs.json";

    PreferenceStore store(path);
    {
        // Each step has its own capture, so messages from Load and from Save are counted apart.
        LogCapture log;
        store.Load();
        EXPECT_TRUE(log.Lines().empty()) << "nothing to read is no fault";
    }
    store.SetInt("Coins", 10);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(ErrorCount(log), 1);
    }
    // The file that blocks the path is not the store's, so the failed save must not remove or
    // alter it.
    EXPECT_EQ(ReadFile(notAFolder), "I am a file");

    // With the obstacle gone, the same store object has to create data/sub and write, so the
    // earlier failure must not have switched saving off for good.
    ASSERT_EQ(unlink(notAFolder.c_str()), 0);
    store.SetInt("Coins", 11);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(json::parse(ReadFile(path)), json({{"Coins", 11}}));
}

// ---------------------------------------------------------------- files not ours to touch

TEST_F(PreferenceStoreFile, AFileWithoutReadPermissionStaysAndIsNeverWrittenOver) {
    const std::string original = R"({"Coins": 900, "Maneken4": 1})";
    WriteFile(Prefs(), original);
    ASSERT_EQ(chmod(Dir().c_str(), 0777), 0);  // the folder itself is open to the child
    ASSERT_EQ(chmod(Prefs().c_str(), 0), 0);
    // The callback's return value arrives as status, and what it writes to out arrives as said.
    // Results travel this way because a failed EXPECT inside a child process would not be recorded
    // in the parent's test result.
    const auto [status, said] = test::InChildWithoutPermission([&](int out) {
        LogCapture log;
        Log::SetEchoToStderr(false);
        PreferenceStore store(Prefs());
        store.Load();
        // The extra byte in the length is the newline added to the text, and the (void)! form
        // silences the warning about an unused result.
        for (const auto& line : log.Lines()) (void)!write(out, (line.text + "\n").data(), line.text.size() + 1);
        store.SetInt("Coins", 5);
        // An unreadable file turns saving off altogether: Save fails, the change stays pending and
        // WritesFile says no. Writing anyway would destroy progress that the store could not see.
        if (store.Save() || !store.IsDirty() || store.WritesFile()) return 2;
        // A full simulated minute at the frame end must bring neither a write nor a second
        // message.
        store.SaveAtFrameEnd(60);
        return log.Lines().size() == 1 ? 0 : 3;
    });
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(said, "Preference file " + Prefs() + " cannot be read (" + std::strerror(EACCES) +
                        "); it is left as it is and this game plays without saving progress.\n");
    EXPECT_EQ(NamesIn(Dir()), std::vector<std::string>{"prefs.json"}) << "not moved aside";
    EXPECT_EQ(ReadFile(Prefs()), original);
}

TEST_F(PreferenceStoreFile, ALinkPlantedAsTheTemporaryFileIsNotWrittenThrough) {
    const std::string victim = Dir() + "/victim";
    WriteFile(victim, "keep me");
    // The link sits at the name the writer tries first in this process. Following it would empty
    // the victim, and renaming it into place would leave prefs.json as a link.
    const std::string temp = Prefs() + ".tmp-" + std::to_string(getpid());
    ASSERT_EQ(symlink(victim.c_str(), temp.c_str()), 0);
    PreferenceStore store(Prefs());
    store.SetInt("Coins", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(victim), "keep me");
    struct stat info {};
    // lstat looks at the entry itself. stat would follow a link and report the victim, a regular
    // file, so the check would pass wrongly.
    ASSERT_EQ(lstat(Prefs().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(json::parse(ReadFile(Prefs())), json({{"Coins", 3}}));
    EXPECT_EQ(NamesIn(Dir()), (std::vector<std::string>{"prefs.json", "victim"}));
}

TEST_F(PreferenceStoreFile, AFolderAtTheTemporaryNameIsPassedBy) {
    // A folder cannot be opened for writing, so the writer has to go on to another temporary name
    // instead of giving up.
    const std::string blocker = Prefs() + ".tmp-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
    PreferenceStore store(Prefs());
    store.SetInt("Coins", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(json::parse(ReadFile(Prefs())), json({{"Coins", 3}}));
    EXPECT_TRUE(fs::is_directory(blocker)) << "not ours to remove";
    // The two names are prefs.json and the blocking folder, so the other temporary name must be
    // gone.
    EXPECT_EQ(NamesIn(Dir()).size(), 2u);
}

// ---------------------------------------------------------------- a full disk

TEST_F(PreferenceStoreFile, APurchaseOnAFullDiskIsSavedOnceSpaceComesBack) {
    for (const bool tmpfs : {true, false}) {
        SCOPED_TRACE(tmpfs ? "tmpfs" : "file-size limit");
        TempFolder folder;
        const std::string data = folder.Path() + "/data";
        ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
        const std::string path = data + "/prefs.json";
        // Declared after folder, so it is destroyed first and the folder's tree is removed only
        // once the disk set-up is undone.
        test::FullDisk disk(data, tmpfs ? test::FullDisk::Kind::Tmpfs : test::FullDisk::Kind::FileSizeLimit);
        if (!disk.Ready()) {
            std::printf("no tmpfs can be mounted here; the file-size limit stands in\n");
            continue;
        }
        PreferenceStore store(path);
        store.Load();
        LogCapture log;
        store.SetInt("Maneken3", 1);
        store.SaveAtFrameEnd(1.0 / 60);
        // Three simulated seconds of refused attempts, after which there must still be one error
        // line, as in the test with many changes above.
        RunFrames(store, 3);
        disk.Free();
        ASSERT_EQ(ErrorCount(log), 1);
        // The two set-ups fail with different errors: a full tmpfs gives ENOSPC, the file-size
        // limit EFBIG.
        EXPECT_NE(log.Lines()[0].text.find(std::strerror(tmpfs ? ENOSPC : EFBIG)), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_TRUE(store.IsDirty());
        // No save has succeeded yet, so even a partly written prefs.json would be wrong.
        EXPECT_FALSE(fs::exists(path));
        RunFrames(store, PendingSave::kLongestWait);
        EXPECT_FALSE(store.IsDirty());
        EXPECT_EQ(json::parse(ReadFile(path)), json({{"Maneken3", 1}}));
        EXPECT_EQ(log.Lines().size(), 2u);
        for (const auto& name : NamesIn(data)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

// ---------------------------------------------------------------- killed mid-write

// Runs in a forked child until killed; one byte on `progress` per finished write-out.
[[noreturn]] void WriteForever(const std::string& path, int progress) {
    // Loads what the previous round left, so the counter keeps growing from one child to the next.
    // Each way out is _exit with its own status, which the parent prints if the child ends before
    // it is killed.
    PreferenceStore store(path);
    store.Load();
    int i = store.GetInt("Coins");
    while (i < INT_MAX) {
        ++i;
        // Both keys get the same number before a single save, so a file that mixes two saves shows
        // up as two different values.
        store.SetInt("Coins", i);
        store.SetInt("CurLevel", i);
        if (!store.Save()) _exit(2);
        char tick = 1;
        // The byte goes out only after Save has returned, so the parent may count it as a finished
        // write-out whose values must be in the file.
        if (write(progress, &tick, 1) != 1) _exit(3);
    }
    _exit(4);
}

TEST_F(PreferenceStoreFile, KilledWriterLeavesOldOrNewValuesNeverHalf) {
    {
        // The file has to exist before round 0, since that child may be killed before its first
        // save and the parent parses the file regardless.
        PreferenceStore seed(Prefs());
        seed.SetInt("Coins", 0);
        seed.SetInt("CurLevel", 0);
        seed.SetString("NamePlayer", "Crash");
        ASSERT_TRUE(seed.Save());
    }
    // A fixed seed repeats the same pauses on each run, though where the kill lands still depends
    // on scheduling.
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> pauseMicros(0, 3000);
    int last = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Some rounds kill before or during the first write-out; the rest after a few.
        const int minWrites = round % 4;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(Prefs(), fds[1]);
        }
        // The parent has to drop its copy of the write end. Otherwise read would not report end of
        // file after the child's death, and the loop below would hang.
        close(fds[1]);
        for (int seen = 0; seen < minWrites;) {
            char tick;
            ssize_t n = read(fds[0], &tick, 1);
            if (n == 1) ++seen;
            else if (n < 0 && errno == EINTR) continue;
            else break;  // the child is gone; the status check below says why
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Once waitpid returns, the writer is gone and the file can no longer change under the
        // checks. It also frees the process entry, of which 200 rounds would pile up.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        // Any other ending means the child stopped by itself, and the round would then say nothing
        // about being killed in mid-write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped on its own, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // With exceptions off, broken text yields a discarded value that is no object, so the next
        // check fails and prints the content.
        json onDisk = json::parse(ReadFile(Prefs()), nullptr, false);
        ASSERT_TRUE(onDisk.is_object()) << ReadFile(Prefs());
        ASSERT_TRUE(onDisk["Coins"].is_number_integer());
        ASSERT_TRUE(onDisk["CurLevel"].is_number_integer());
        const int coins = onDisk["Coins"].get<int>();
        ASSERT_EQ(coins, onDisk["CurLevel"].get<int>());
        // With last at 10 and minWrites at 3, the child saved 11, 12 and 13 before its third byte,
        // so the file must hold at least 13. It may hold more, as the child writes on until the
        // kill.
        ASSERT_GE(coins, last + minWrites) << "a finished write-out was lost";
        ASSERT_EQ(onDisk["NamePlayer"], "Crash");
        last = coins;
    }
    // Temporary files of killed writers may remain, but a name with ".bad-" would mean that some
    // child found a damaged file on loading.
    for (const auto& name : NamesIn(Dir()))
        EXPECT_TRUE(name == "prefs.json" || name.rfind("prefs.json.tmp-", 0) == 0) << name;
}

TEST_F(PreferenceStoreFile, StartClearsEveryTemporaryLeftByAKilledWriter) {
    // The child exits at once and is waited for, which yields a real process id that no longer
    // belongs to a running process.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    // Removal goes by the ending, whatever the base name: ".tmp-" with a dead process id,
    // optionally followed by a number such as ".3". The ending ".x" is no number, and process 1 is
    // alive.
    for (const std::string& name : std::vector<std::string>{"settings.json.tmp-" + dead, "prefs.json.tmp-" + dead + ".3", "replay.json.tmp-" + dead,
                                    "prefs.json.tmp-1", "notes.txt", "prefs.json.tmp-" + dead + ".x"})
        WriteFile(Dir() + "/" + name, "{");
    ASSERT_EQ(mkdir((Dir() + "/old.tmp-" + dead).c_str(), 0755), 0);
    RemoveLeftoverTemporaries(Dir());
    // Kept: a live writer's, names that are not ours, and a folder.
    EXPECT_EQ(NamesIn(Dir()), (std::vector<std::string>{"notes.txt", "old.tmp-" + dead, "prefs.json.tmp-1",
                                                        "prefs.json.tmp-" + dead + ".x"}));
}

// ---------------------------------------------------------------- what the reader takes

// The file is written as its reader will take it back: compact, and within the size limit even
// when an entry the game does not use grows on the way through (a number written longer than it
// was read). The game's own entries always stay.
TEST_F(PreferenceStoreFile, TheWriterNeverWritesWhatTheReaderWouldRefuse) {
    // Takes about 818 kB when compact. Indented by two spaces a level, each of the 60,000 entries
    // would need some six bytes more, about 1.18 MB in all and past the 1 MiB limit.
    json object = json::object();
    for (int i = 0; i < 60000; ++i) object[std::to_string(i)] = i;
    std::string numbers = "[1e1";
    for (int i = 1; i < 220000; ++i) numbers.append(",1e1");
    numbers.push_back(']');
    struct Case {
        const char* what;
        std::string junk;
        bool fits;
    } cases[] = {
        {"a large object that fits as it was", object.dump(), true},
        // 220,000 times "1e1," (880 kB, read) written as "10.0," (1.1 MB, which would not be).
        {"numbers that grow when written", numbers, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& junk = c.junk;
        const std::string file = "{\"Other\":" + junk + ",\"Maneken3\":1,\"Coins\":70}";
        // The input itself has to be within the limit, or Load would refuse the file and the save
        // would be tested on an empty store.
        ASSERT_LE(file.size(), kMaxJsonFileBytes);
        WriteFile(Prefs(), file);
        PreferenceStore store(Prefs());
        store.Load();
        // Started after Load, which reports "Other" as an entry of another kind. Only messages
        // from the save are to be counted.
        LogCapture log;
        // Gives 75 only if the 70 was loaded; from an empty store it would give 5.
        store.SetInt("Coins", store.GetInt("Coins") + 5);
        ASSERT_TRUE(store.Save());
        const std::string written = ReadFile(Prefs());
        EXPECT_LE(written.size(), kMaxJsonFileBytes);
        // The first newline must also be the last byte, so the text is one line that ends in a
        // newline.
        EXPECT_EQ(written.find('\n'), written.size() - 1) << "compact, one line";
        json back;
        std::string fault;
        ASSERT_EQ(ReadJsonObjectFile(Prefs(), back, fault), JsonFileState::Ok) << fault;
        EXPECT_EQ(back.value("Coins", 0), 75);
        EXPECT_EQ(back.value("Maneken3", 0), 1) << "small entries stay";
        EXPECT_EQ(back.contains("Other"), c.fits);
        EXPECT_EQ(ErrorCount(log), c.fits ? 0 : 1);
        if (!c.fits) {
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_NE(log.Lines()[0].text.find("left out 1 entries the game does not use (\"Other\")"), std::string::npos)
                << log.Lines()[0].text;
        }
    }
}

// ---------------------------------------------------------------- the facade

TEST_F(PreferenceStoreFile, TemporaryCopiesOfKilledWritersAreSweptAtTheFirstWrite) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);  // now a pid that no process has
    auto touch = [&](const std::string& name) { std::ofstream(Dir() + "/" + name) << "{"; };
    const std::string dead = std::to_string(child);
    // The first save sweeps less than RemoveLeftoverTemporaries does: it takes leftovers of its
    // own file name, so the settings.json one stays although its writer is dead too.
    for (const std::string& name : std::vector<std::string>{"prefs.json.tmp-" + dead, "prefs.json.tmp-1", "prefs.json.tmp-x" + dead, "settings.json.tmp-" + dead})
        touch(name);

    PreferenceStore store(Prefs());
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Save());
    std::vector<std::string> names = NamesIn(Dir());
    std::sort(names.begin(), names.end());
    // Kept: a live writer's (pid 1) and names that are not ours to judge.
    std::vector<std::string> kept{"prefs.json", "prefs.json.tmp-1", "prefs.json.tmp-x" + dead, "settings.json.tmp-" + dead};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept);
}

TEST_F(PreferenceStoreFile, PlayerPrefsUsesTheCurrentWorldsStore) {
    World world;
    // The world takes ownership of the store, and the static PlayerPrefs calls below reach it with
    // no reference to the world passed in.
    world.SetPreferences(std::make_unique<PreferenceStore>(Prefs()));
    PlayerPrefs::SetInt("Coins", 70);
    PlayerPrefs::SetString("NamePlayer", "Bo");
    EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("AdsCount"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 50), 70);
    EXPECT_EQ(PlayerPrefs::GetInt("CurLevel", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer"), "Bo");
    EXPECT_EQ(world.Preferences().GetInt("Coins"), 70);

    PlayerPrefs::Save();
    world.Frame(1.0 / 60);
    // Checked after both PlayerPrefs::Save and a frame, so the test leaves open which of the two
    // does the writing.
    EXPECT_FALSE(world.Preferences().IsDirty());
    EXPECT_EQ(json::parse(ReadFile(Prefs())), json({{"Coins", 70}, {"NamePlayer", "Bo"}}));
}

// ---------------------------------------------------------------- the data folder

class ScopedEnv {
public:
    // Remembers one environment variable and puts it back on destruction. The value is copied
    // because a later setenv may invalidate getenv's pointer, while the name is kept as a bare
    // pointer and has to outlive the object, as a literal does.
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set at all, and it is then removed again
        // instead of being left with a value.
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    void Set(const char* value) {
        if (value) setenv(name_, value, 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(PreferenceStoreDataDir, ResolvesInOrderOfPrecedence) {
    // The environment belongs to the whole process, so all three are guarded before any is changed
    // and restored even when a check fails.
    ScopedEnv maneken("MANEKEN_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* cli;
        const char* manekenDir;  // nullptr = unset
        const char* xdgHome;
        const char* homeDir;
        const char* expected;
    };
    // The command line wins over MANEKEN_DATA_DIR, then XDG_DATA_HOME, then HOME. The first two
    // are used exactly as given, so a relative path stays relative and $HOME or backquotes are not
    // expanded; the other two get a subfolder appended.
    const Case cases[] = {
        {"/cli", "/env", "/xdg", "/home/u", "/cli"},
        {"", "/env", "/xdg", "/home/u", "/env"},
        {"", nullptr, "/xdg", "/home/u", "/xdg/maneken"},
        {"", "", "/xdg", "/home/u", "/xdg/maneken"},
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/maneken"},
        {"", "", "", "/home/u", "/home/u/.local/share/maneken"},
        {"rel/dir", nullptr, nullptr, "/home/u", "rel/dir"},
        {"", "/a b/$HOME/`x`", nullptr, "/home/u", "/a b/$HOME/`x`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        maneken.Set(c.manekenDir);
        xdg.Set(c.xdgHome);
        home.Set(c.homeDir);
        EXPECT_EQ(ResolveDataDir(c.cli), c.expected);
    }
}

TEST_F(PreferenceStoreFile, EnsureDirectoryCreatesParentsAndRefusesFiles) {
    // With the mask cleared, the mode seen below is the one EnsureDirectory asked for. Under a
    // common mask of 022, a request for 0777 would also end up as 0755 and go unnoticed.
    const mode_t oldMask = umask(0);
    std::string error;
    // The doubled and the trailing slash make empty path parts, which must not count as folders to
    // create.
    const std::string deep = Dir() + "/a//b/c/";
    EXPECT_TRUE(EnsureDirectory(deep, &error)) << error;
    // The mask applies to the whole process, so it is restored before any fatal check could leave
    // the test early.
    umask(oldMask);
    struct stat info {};
    ASSERT_EQ(stat((Dir() + "/a/b/c").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_TRUE(EnsureDirectory(deep, nullptr)) << "an existing folder is fine";

    WriteFile(Dir() + "/file", "x");
    error.clear();
    EXPECT_FALSE(EnsureDirectory(Dir() + "/file/sub", &error));
    // The message has to name the file that stands in the way, so the cause can be found from the
    // log.
    EXPECT_NE(error.find(Dir() + "/file"), std::string::npos) << error;
    EXPECT_FALSE(EnsureDirectory(Dir() + "/file", &error));
    EXPECT_FALSE(EnsureDirectory("", &error));
}

} // namespace
} // namespace mk
