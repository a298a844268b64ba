/*
 * Checks translation from the parsing of one .po text up to labels that change language on a live
 * canvas. The parser test feeds strings straight to a PoCatalog. The other tests share a fixture
 * that writes small catalogs into a temporary folder and loads them into the static Translation
 * state. They then pick a language with Translation::Use and read texts back through Tr or Words.
 * As that state outlives a test, the fixture clears it before loading and again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "support/TempDirs.h"
#include "platform/GameObject.h"
#include "platform/PoCatalog.h"
#include "platform/Translation.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"

using namespace mk;
namespace fs = std::filesystem;

namespace {

TEST(PoCatalogTest, ReadsWhatTranslatorsToolsWrite) {
    // In this raw string the \r, \n and \" stay as backslash sequences, so the parser has to
    // decode them. The lookups below use real control characters.
    const char* po = R"(# Test translation.
msgid ""
msgstr ""
"Language: pt_BR\n"
"Content-Type: text/plain; charset=UTF-8\n"

#. A comment for the translator.
#: src/a.cpp:10
msgid "PLAY"
msgstr "JOGAR"

msgid ""
"Level\r\n"
"%d"
msgstr "Nível\r\n%d"

#, fuzzy
msgid "SHOP"
msgstr "LOJA?"

msgid "MENU"
msgstr ""

msgctxt "language name"
msgid "English"
msgstr "Português \"BR\""
)";
    PoCatalog c;
    std::string error;
    ASSERT_TRUE(c.Parse(po, "t.po", &error)) << error;
    // The language comes from the header, the entry whose msgid is empty.
    EXPECT_EQ(c.Language(), "pt_BR");
    ASSERT_NE(c.Find("PLAY"), nullptr);
    EXPECT_EQ(*c.Find("PLAY"), "JOGAR");
    ASSERT_NE(c.Find("Level\r\n%d"), nullptr) << "continuation lines join";
    EXPECT_EQ(*c.Find("Level\r\n%d"), "Nível\r\n%d");
    EXPECT_EQ(c.Find("SHOP"), nullptr) << "a fuzzy entry is no translation";
    EXPECT_EQ(c.Find("MENU"), nullptr) << "nor is an empty one";
    EXPECT_EQ(c.Find("English"), nullptr) << "the context is part of the key";
    EXPECT_EQ(*c.Find("English", "language name"), "Português \"BR\"");
    // PLAY, Level, SHOP, MENU and English make five: fuzzy and empty entries are counted although
    // Find returns null for them, and the header is not.
    EXPECT_EQ(c.Entries().size(), 5u) << "every entry, translated or not";

    // Each error reads name:line: reason, with lines counted from 1. The unknown escape \q is
    // reported as a broken string, just like a missing closing quote.
    const std::pair<const char*, const char*> bad[] = {
        {"msgid \"a\"\nmsgstr \"b", "t.po:2: a broken string"},
        {"msgstr \"b\"", "t.po:1: msgstr without a msgid"},
        {"msgid \"a\"\nmsgid \"b\"", "t.po:2: msgid without a msgstr before it"},
        {"msgid \"a\"\nmsgstr \"\\q\"", "t.po:2: a broken string"},
        {"\"loose\"", "t.po:1: a string outside an entry"},
        {"msgid \"a\"\nmsgfoo \"b\"", "t.po:2: unknown keyword msgfoo"},
    };
    for (auto [text, expected] : bad) {
        // A new catalog and error string for each row keep one failure from colouring the next.
        PoCatalog broken;
        std::string why;
        EXPECT_FALSE(broken.Parse(text, "t.po", &why)) << text;
        EXPECT_EQ(why, expected) << text;
    }
}

// Two catalogs in a temporary folder; the shipped ones are checked with the content.
struct TranslationTest : ::testing::Test {
    fs::path dir = test::FreshDir("translation");
    void SetUp() override {
        Write("de.po", "msgctxt \"language name\"\nmsgid \"English\"\nmsgstr \"Deutsch\"\n"
                       "msgid \"PLAY\"\nmsgstr \"SPIELEN\"\nmsgid \"LAP %d/%d\"\nmsgstr \"RUNDE %d/%d\"\n"
                       "msgid \"%s is out!\"\nmsgstr \"%s ist raus!\"\n");
        Write("pt_BR.po", "msgctxt \"language name\"\nmsgid \"English\"\nmsgstr \"Português (Brasil)\"\n"
                          "msgid \"PLAY\"\nmsgstr \"JOGAR\"\nmsgid \"LAP %d/%d\"\nmsgstr \"VOLTA %d/%d\"\n");
        // The missing closing quote makes this catalog fail to parse; loading must skip it and
        // still keep the others.
        Write("broken.po", "msgid \"PLAY\"\nmsgstr \"unterminated\n");
        // An ofstream does not create folders, so without this the two writes below would fail
        // silently.
        fs::create_directories(dir / "levels");
        // PLAY is translated differently here than in the top-level de.po, so a mix-up of the two
        // domains would show.
        Write("levels/de.po", "msgid \"Castle\"\nmsgstr \"Burg\"\nmsgid \"PLAY\"\nmsgstr \"LOS\"\n");
        Write("levels/fr.po", "msgid \"Castle\"\nmsgstr \"Château\"\n");
        Translation::Forget();
        Translation::LoadFolder(dir.string());
    }
    void TearDown() override { Translation::Forget(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFolder reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(TranslationTest, LanguagesComeFromTheFolderAndLocalesFindThem) {
    const auto& languages = Translation::Languages();
    ASSERT_EQ(languages.size(), 3u) << "English and the two good catalogs; the broken one is left out";
    EXPECT_EQ(languages[0].code, "en");
    // The display name is the catalog's translation of "English" under the context "language
    // name".
    EXPECT_EQ(languages[1].name, "Deutsch");
    EXPECT_EQ(languages[2].code, "pt_BR");
    // Encoding and modifier are ignored, and a region without a catalog falls back to another of
    // the same language: pt_PT finds pt_BR. French has only a file in levels, so it ends at
    // English.
    const std::pair<const char*, const char*> locales[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT@euro", "de"}, {"pt_BR.UTF-8", "pt_BR"}, {"pt_PT", "pt_BR"},
        {"fr_FR.UTF-8", "en"}, {"C", "en"},        {"C.UTF-8", "en"},        {"", "en"},
    };
    for (auto [locale, code] : locales) EXPECT_EQ(Translation::Match(locale), code) << locale;
}

TEST_F(TranslationTest, TextsFollowTheLanguageAndChangeWithIt) {
    Translation::Use("de");
    EXPECT_EQ(Tr("PLAY"), "SPIELEN");
    EXPECT_EQ(Tr("LAP %d/%d", {"2", "3"}), "RUNDE 2/3");
    EXPECT_EQ(Tr("%s is out!", {"Zoë"}), "Zoë ist raus!");
    EXPECT_EQ(Tr("SHOP"), "SHOP") << "a message without a translation stays English";
    // An unknown code selects English rather than keeping German, so the labels below are built in
    // English.
    Translation::Use("xx");
    EXPECT_EQ(Translation::Current(), "en");
    EXPECT_EQ(Tr("LAP %d/%d", {"1", "3"}), "LAP 1/3");

    // Texts already built change language; data stays as it is, even a name that reads like a
    // message, and so does a text changed since it was said.
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto label = [&](const Words& text, bool shown) {
        GameObject* o = world.CreateObject("label", &canvas->transform());
        o->SetActive(shown);
        Text* t = o->AddComponent<Text>();
        t->text = text;
        return t;
    };
    Text* play = label(Tr("PLAY"), true);
    // This label's object is inactive, so Retranslate has to reach hidden objects as well.
    Text* lap = label(Tr("LAP %d/%d", {"2", "3"}), false);
    Text* name = label("Ann Lee", true);
    Text* namedLikeAMessage = label(std::string("PLAY"), true);
    Text* out = label(Tr("%s is out!", {Tr("PLAY")}), true);
    // A plain string argument is data, while the Tr argument above remains a message that can be
    // translated again.
    Text* outByName = label(Tr("%s is out!", {std::string("PLAY")}), true);
    Text* changed = label(Tr("PLAY"), true);
    // The characters are the same as before, but assigning a plain string drops the link to the
    // message, so later switches leave it alone.
    changed->text = std::string("PLAY");
    Translation::Use("pt_BR");
    // Use alone does not touch existing labels. The second argument is the language in use before
    // the switch.
    Translation::Retranslate(world, "en");
    EXPECT_EQ(play->text, "JOGAR");
    EXPECT_EQ(lap->text, "VOLTA 2/3") << "hidden texts and formatted ones too";
    EXPECT_EQ(name->text, "Ann Lee");
    EXPECT_EQ(namedLikeAMessage->text, "PLAY");
    // pt_BR lacks the outer message, so that part stays English while the inner PLAY becomes
    // JOGAR.
    EXPECT_EQ(out->text, "JOGAR is out!") << "a message in a message changes too";
    EXPECT_EQ(outByName->text, "PLAY is out!");
    EXPECT_EQ(changed->text, "PLAY");
    Translation::Use("de");
    Translation::Retranslate(world, "pt_BR");
    EXPECT_EQ(play->text, "SPIELEN");
    EXPECT_EQ(lap->text, "RUNDE 2/3");
    EXPECT_EQ(out->text, "SPIELEN ist raus!");
    EXPECT_EQ(outByName->text, "PLAY ist raus!");
    EXPECT_EQ(namedLikeAMessage->text, "PLAY");
    Translation::Use("en");
    Translation::Retranslate(world, "de");
    EXPECT_EQ(lap->text, "LAP 2/3");
    EXPECT_EQ(namedLikeAMessage->text, "PLAY");
}

// The catalogs are shared; the language in use is each thread's, as each thread's world has
// its own settings.
TEST_F(TranslationTest, TheLanguageInUseIsEachThreadsOwn) {
    Translation::Use("de");
    std::string seenThere, choseThere;
    std::thread other([&] {
        seenThere = Translation::Current();
        Translation::Use("pt_BR");
        choseThere = Tr("PLAY");
    });
    // The strings written by the other thread may be read only after this join.
    other.join();
    EXPECT_EQ(seenThere, "en") << "a thread starts in English";
    EXPECT_EQ(choseThere, "JOGAR") << "from the shared catalogs";
    EXPECT_EQ(Translation::Current(), "de");
    EXPECT_EQ(Tr("PLAY"), "SPIELEN");
}

TEST_F(TranslationTest, ASubfolderIsADomainOfItsOwn) {
    EXPECT_EQ(Translation::Languages().size(), 3u) << "a domain adds no language";
    Translation::Use("de");
    EXPECT_EQ(Words::Say("levels", "Castle"), "Burg");
    EXPECT_EQ(Tr("PLAY"), "SPIELEN") << "the same message in another domain is another message";
    EXPECT_EQ(Words::Say("levels", "Tide Pools"), "Tide Pools") << "no translation: English";
    EXPECT_EQ(Words::Say("levels", "PLAY").In("pt_BR"), "PLAY") << "a language without the domain";
    // levels/fr.po does translate Castle, but without a top-level French catalog it is not used.
    EXPECT_EQ(Words::Say("levels", "Castle").In("fr"), "Castle") << "nor the domain of a language the game lacks";
}

TEST_F(TranslationTest, TheSystemLanguageFollowsGettextsOrder) {
    struct Env {
        const char *language, *all, *messages, *lang;
        const char* expected;
    };
    // A null leaves the variable unset. The rows show LC_ALL and LC_MESSAGES each winning over
    // LANG, and LANGUAGE winning over LANG when that names a real locale.
    const Env cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, "pt_BR.UTF-8", nullptr, "de_DE.UTF-8", "pt_BR"},
        {nullptr, nullptr, "pt_BR", "de_DE", "pt_BR"},
        {"fr:pt_BR", nullptr, nullptr, "de_DE.UTF-8", "pt_BR"},  // the first of the list we speak
        {"de", nullptr, nullptr, "C", "en"},                       // LANGUAGE counts only with a locale
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    auto set = [](const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied because setenv may invalidate getenv's pointers; the optional tells an
    // unset variable from an empty one.
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    // Every row sets or clears all four variables, so nothing carries over from the row before or
    // from the machine's own settings.
    for (const Env& e : cases) {
        set("LANGUAGE", e.language);
        set("LC_ALL", e.all);
        set("LC_MESSAGES", e.messages);
        set("LANG", e.lang);
        EXPECT_EQ(Translation::SystemLanguage(), e.expected) << (e.lang ? e.lang : "-");
    }
    // The environment belongs to the whole process, so it is put back for later tests. A failed
    // EXPECT does not leave the loop, so this still runs.
    for (int i = 0; i < 4; ++i) set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

} // namespace
