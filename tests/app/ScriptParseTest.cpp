/*
 * Checks the two parsers that take text from outside the game: the command line and the script.
 * Both return a result with an error string that is empty on success, so each test first parses a
 * good input and looks at the values, then runs a table of bad inputs and compares the messages.
 * Option errors are searched for anywhere in the message, while script errors must begin with the
 * file name and line number. No game is started.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Options.h"
#include "common/Script.h"

using namespace mk;

namespace {

// Puts the program name in front, as argv[0] would hold it, so the cases list just the options.
// The const_cast serves the char** signature; the strings are literals, so the parser must not
// write to them.
ParsedOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "maneken");
    return ParseGameOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

TEST(GameOptionsTest, ReadsEveryOptionAndRefusesWrongOnes) {
    auto ok = Parse({"--headless", "--script", "s.txt", "--trace", "t.jsonl", "--data-dir", "/tmp/d", "--seed", "7",
                     "--ads", "offline", "--levels", "lv"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.script, "s.txt");
    // The seed is optional, and the dereference counts on the successful parse checked above.
    EXPECT_EQ(*ok.options.seed, 7u);
    EXPECT_EQ(ok.options.adsMode, "offline");
    // Display-frame intervals drive the window's path; a replay may be watched headless alone.
    const auto paced = Parse({"--headless", "--replay", "r.json", "--frame-ms", "7,16.5,33"});
    ASSERT_TRUE(paced.error.empty()) << paced.error;
    EXPECT_EQ(paced.options.frameMs, (std::vector<double>{7, 16.5, 33}));

    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // Each case breaks one rule. For --frame-ms these are an empty item between commas, zero, a
    // negative number, 1001 as too large, and nan, which number parsers commonly accept and which
    // fails every ordered comparison, so a plain range test can let it through.
    const Case bad[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"--seed", "-1"}, "--seed needs"},
        {{"--seed", "12x"}, "--seed needs"},
        {{"--ads", "maybe"}, "--ads needs"},
        {{"--headless"}, "--headless needs --script"},
        {{"--script"}, "--script needs"},
        {{"--level", "a.tmj", "--levels", "d"}, "cannot be used together"},
        {{"--frame-ms", "16", "--script", "s.txt"}, "--frame-ms needs --headless"},
        {{"--headless", "--script", "s", "--frame-ms", "7,,16"}, "--frame-ms needs milliseconds"},
        {{"--headless", "--script", "s", "--frame-ms", "0"}, "--frame-ms needs milliseconds"},
        {{"--headless", "--script", "s", "--frame-ms", "16,-3"}, "--frame-ms needs milliseconds"},
        {{"--headless", "--script", "s", "--frame-ms", "1001"}, "--frame-ms needs milliseconds"},
        {{"--headless", "--script", "s", "--frame-ms", "nan"}, "--frame-ms needs milliseconds"},
        {{"--replay"}, "--replay needs a replay file"},
    };
    for (const Case& c : bad) {
        auto r = Parse(c.args);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(ScriptParseTest, ParsesCommandsAndRefusesBadLinesWithTheirNumber) {
    auto s = ParseScript("# start\nwait 1.5\nframes 3\ntap\nclick btnStartLevel  # play\ntype text_Name Ann Lee\n"
                         "type text_Name\nads offline\nad watch\ndump ui\nscreenshot out/a.png\nquit\n",
                         "s.txt");
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.commands.size(), 11u);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);
    // The name ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(s.commands[3].name, "btnStartLevel");
    // The text is the rest of the line after the field name, with its inner space kept; in the
    // next command nothing follows the name, which is allowed and gives an empty text.
    EXPECT_EQ(s.commands[4].text, "Ann Lee");
    EXPECT_EQ(s.commands[5].text, "");
    EXPECT_EQ(s.commands[3].line, 5);

    const std::pair<const char*, const char*> bad[] = {
        {"jump", "s.txt:1: unknown command: \"jump\""},
        {"wait -1", "s.txt:1: wait needs"},
        {"wait nan", "s.txt:1: wait needs"},
        {"\n\nframes 2.5", "s.txt:3: frames needs"},
        {"click", "s.txt:1: click needs"},
        {"dump everything", "s.txt:1: dump needs"},
        {"screenshot a.jpg", "s.txt:1: screenshot needs"},
        {"tap twice", "s.txt:1: tap takes no argument"},
        {"key", "s.txt:1: key needs one of: enter space"},
        {"key F1", "s.txt:1: key needs one of"},
        {"key enter space", "s.txt:1: key needs one of"},
        {"pad z", "s.txt:1: pad needs one of: a b"},
    };
    for (auto [text, error] : bad) EXPECT_EQ(ParseScript(text, "s.txt").error.rfind(error, 0), 0u) << text;

    auto keys = ParseScript("key shift+tab\npad stick-left\npad start\n", "s.txt");
    ASSERT_TRUE(keys.error.empty()) << keys.error;
    ASSERT_EQ(keys.commands.size(), 3u);
    EXPECT_EQ(keys.commands[0].kind, ScriptCommand::Kind::Key);
    // The parsed command keeps the name as text, and the lookup turns it into the key and its
    // shift state.
    EXPECT_TRUE(ScriptKeyNamed(keys.commands[0].name)->shift);
    EXPECT_TRUE(ScriptPadButtonNamed(keys.commands[1].name)->stick);
    EXPECT_EQ(ScriptPadButtonNamed(keys.commands[2].name)->button, PadButton::Start);
}

} // namespace
