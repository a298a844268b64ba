/*
 * Checks that the translation catalogs and the texts the game shows agree in both directions. Each
 * test gathers a set of messages from its own source, be it string literals under src, the shipped
 * level files or the achievements table, and passes it to one shared comparison with the catalog
 * folder for that source. Messages are compared as exact strings, so literals from the code are
 * unescaped first. Each test also asserts a minimum set size before comparing, so a scan that
 * found next to nothing stops there with its own failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/TextFile.h"
#include "core/Achievements.h"
#include "level/LevelFile.h"
#include "level/LevelTexts.h"
#include "platform/PoCatalog.h"

using namespace mk;
namespace fs = std::filesystem;

namespace {

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char c = s[++i];
        out.push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c);
    }
    return out;
}

// Every message the code hands to Tr or marks with N_, as the C++ literal says it.
std::set<std::string> MessagesInTheCode() {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(MANEKEN_SOURCE_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = test::ReadText(entry.path().string());
        // The quote is part of the search text, so only a literal directly behind the parenthesis
        // matches. A call such as Tr(name) adds nothing to the set.
        for (const char* call : {"Tr(\"", "N_(\""}) {
            const std::string_view opening(call);
            for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
                // A letter, digit or underscore in front means the match is the tail of a longer
                // name, as in MyTr(". The cast is needed because isalnum is undefined for negative
                // values, which bytes of UTF-8 text can be where char is signed.
                const bool word = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
                if (!word) continue;
                // Walks to the closing quote, stepping over an escaped character in one go so that
                // \" does not end the literal. For Tr("a\"b") at 0, end goes 4, 5, 7, 8 and the
                // four characters from 4 are taken.
                std::size_t end = at + opening.size();
                while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
                out.insert(Unescape(text.substr(at + opening.size(), end - at - opening.size())));
            }
        }
    }
    return out;
}

// The %d and %s of a message, in order: a translation has to keep them.
std::string Placeholders(const std::string& s) {
    std::string out;
    // Written as i + 1 < size so that s[i + 1] exists and an empty string does not wrap the
    // unsigned size.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '%') {
            if (s[i + 1] == 'd' || s[i + 1] == 's') out.push_back(s[i + 1]);
            // Skips the character behind the percent sign whatever it is, so "%%d" yields nothing,
            // while "%d of %s" yields "ds".
            ++i;
        }
    return out;
}

// Every catalog of `folder` (the template and one file per language) lists exactly `used`, and
// every language translates each of them with the same placeholders.
void ExpectCatalogsOf(const fs::path& folder, const std::set<std::string>& used) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".po" || entry.path().extension() == ".pot") files.push_back(entry.path());
    // A directory is listed in no particular order; sorting keeps failures in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    // A failed ASSERT leaves only this function, not the test that called it. That is enough as
    // long as the call stays the last step of each test.
    ASSERT_EQ(files.size(), 6u) << "the template and Russian, Spanish, Brazilian Portuguese, German, French";

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const bool isTemplate = file.extension() == ".pot";
        PoCatalog catalog;
        std::string error;
        ASSERT_TRUE(catalog.Load(file.string(), &error)) << error;
        if (!isTemplate) {
            EXPECT_EQ(catalog.Language(), file.stem().string()) << "the header names the file's language";
        }
        std::set<std::string> listed;
        for (const auto& [context, msgid] : catalog.Entries()) {
            // This entry names the language itself and is no message of the game, so it is neither
            // looked up in `used` nor added to `listed`.
            if (context == "language name") {
                EXPECT_EQ(msgid, "English");
                if (!isTemplate) {
                    EXPECT_NE(catalog.Find(msgid, context), nullptr) << "the language's own name";
                }
                continue;
            }
            // The other entries must have no context, because the lookup below passes the msgid
            // alone.
            EXPECT_TRUE(context.empty()) << msgid;
            listed.insert(msgid);
            EXPECT_TRUE(used.count(msgid)) << "unused message: " << msgid;
            // The template is held to the list of messages only; translations and placeholders are
            // checked for the language files.
            if (isTemplate) continue;
            const std::string* translated = catalog.Find(msgid);
            if (!translated) {
                ADD_FAILURE() << "untranslated: " << msgid;
                continue;
            }
            EXPECT_EQ(Placeholders(*translated), Placeholders(msgid)) << msgid << " -> " << *translated;
        }
        // The loop above catches entries nobody uses; this one catches used messages the file
        // lacks. Both are needed for the two sets to be equal.
        for (const std::string& msgid : used) EXPECT_TRUE(listed.count(msgid)) << "missing message: " << msgid;
    }
}

TEST(Catalogs, EveryLanguageTranslatesEveryMessageOfTheCodeAndNoOther) {
    const std::set<std::string> used = MessagesInTheCode();
    ASSERT_GT(used.size(), 40u) << "the scan finds the game's texts";
    ExpectCatalogsOf(fs::path(MANEKEN_SOURCE_DIR) / "data/locale", used);
}

// What the shipped levels show players, read as the game reads them.
TEST(Catalogs, EveryLanguageTranslatesEveryTextOfTheShippedLevelsAndNoOther) {
    // A set, so a text shared by several levels is expected once.
    std::set<std::string> used;
    for (const auto& entry : fs::directory_iterator(fs::path(MANEKEN_SOURCE_DIR) / "data/levels")) {
        if (entry.path().extension() != ".tmj") continue;
        const LevelReadResult read = ReadLevelFile(entry.path().string());
        ASSERT_TRUE(read.level) << entry.path();
        for (const std::string& text : ShownTexts(*read.level)) used.insert(text);
    }
    ASSERT_GT(used.size(), 20u) << "every level has a title";
    ExpectCatalogsOf(fs::path(MANEKEN_SOURCE_DIR) / "data/locale/levels", used);
}

// What the achievements screen shows, read from the shipped table.
TEST(Catalogs, EveryLanguageTranslatesEveryTextOfTheAchievementsAndNoOther) {
    const Achievements::Table table = Achievements::ReadFile(MANEKEN_SOURCE_DIR "/data/achievements.json");
    ASSERT_EQ(table.error, "");
    std::set<std::string> used;
    for (const Achievements::Entry& e : table.entries) {
        used.insert(e.title);
        used.insert(e.text);
    }
    ASSERT_GT(used.size(), 10u);
    ExpectCatalogsOf(fs::path(MANEKEN_SOURCE_DIR) / "data/locale/achievements", used);
}

} // namespace
