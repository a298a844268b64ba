// The language changed while the game runs: the game's own words follow it, what players and
// data name stays as it is, however much it reads like one of those words.
#include <fstream>
#include <functional>
#include <string>

#include "support/ContentUiFixture.h"
#include "platform/ui/Text.h"

using namespace mk;
using namespace mk::test;

namespace {

// Walks the tree under each root object and counts the active objects whose text equals the words
// exactly. A label that merely contains them, or one on an inactive object, adds nothing.
int TextsSaying(World& world, const std::string& words) {
    int n = 0;
    for (GameObject* root : world.RootObjects())
        root->VisitTree([&](GameObject& o) {
            const Text* t = o.GetComponent<Text>();
            n += t && o.activeInHierarchy() && t->text == words;
            return true;
        });
    return n;
}

// Reads the first Text among the button's direct children. A missing button gives an empty child
// list, so both failures end in the placeholder, which fails the comparison and prints the
// button's name.
std::string LabelUnder(UiGame& g, const std::string& button) {
    GameObject* b = g.Find(button);
    for (Transform* child : b ? b->transform().Children() : std::vector<Transform*>{})
        if (const Text* t = child->gameObject().GetComponent<Text>()) return t->text;
    return "<no label on " + button + ">";
}

TEST(ContentLanguage, APlayerNamedLikeAWordKeepsTheNameWhenTheLanguageChanges) {
    UiGame g("language-names", 7, MANEKEN_TESTS_DIR "/fixtures/playthrough", "en");
    g.Prefs().SetString(PrefKeys::kNamePlayer, "RACE");
    g.Seconds(1);
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Seconds(0.5);
    ASSERT_EQ(g.Click("btnNextLanguage"), "");
    EXPECT_EQ(LabelUnder(g, "btnStartLevel"), "SPIELEN");
    EXPECT_EQ(TextsSaying(g.W(), "RACE"), 1) << "the logo is the game's name, not a word of it";
    ASSERT_EQ(g.Click("btnCloseSettings"), "");
    g.Seconds(0.5);

    StartRace(g);
    g.Seconds(1);
    // Counted while the game is still in German, to be compared after the later switch to Russian.
    // The number itself does not matter as long as it is at least one.
    const int named = TextsSaying(g.W(), "RACE");
    ASSERT_GE(named, 1) << "the standings";
    ASSERT_EQ(g.Click("btnOpenPanelMenu"), "");
    g.Seconds(0.5);
    EXPECT_EQ(LabelUnder(g, "btnOtvetNo"), "WEITER");
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Seconds(0.5);
    // Stops on the first click that makes Russian current. The limit of five keeps a missing
    // language from looping forever, and the assertion after it reports that case.
    for (int i = 0; i < 5 && Translation::Current() != "ru"; ++i) ASSERT_EQ(g.Click("btnNextLanguage"), "");
    ASSERT_EQ(Translation::Current(), "ru");
    EXPECT_EQ(LabelUnder(g, "btnOtvetNo"), "В ЗАБЕГ");
    EXPECT_EQ(TextsSaying(g.W(), "RACE"), named) << "every label with the player's name still says it";
}

} // namespace

namespace {

// Reads the Text on the named object itself, where LabelUnder looks at the children, and does not
// ask whether the object is active.
std::string TextOf(UiGame& g, const std::string& name) {
    GameObject* o = g.Find(name);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? std::string(t->text) : "<no text " + name + ">";
}

// The first shipped level as a level maker's own, with texts no catalog has.
std::string OwnLevel() {
    std::ifstream in(MANEKEN_SOURCE_DIR "/data/levels/01-first-steps.tmj");
    nlohmann::json level = nlohmann::json::parse(in);
    for (auto& p : level["properties"])
        if (p["name"] == "title") p["value"] = "Home Run";
    // A std::function, because the lambda calls itself for layers nested in a group layer. Layers
    // without objects and objects without properties are passed over.
    std::function<void(nlohmann::json&)> hints = [&](nlohmann::json& layers) {
        for (auto& layer : layers) {
            if (layer.contains("layers")) hints(layer["layers"]);
            if (!layer.contains("objects")) continue;
            for (auto& o : layer["objects"])
                if (o.contains("properties"))
                    for (auto& p : o["properties"])
                        if (p["name"] == "text") p["value"] = "Mind the gap";
        }
    };
    hints(level["layers"]);
    const std::string path = FreshDir("language-own-level") + "/01-home-run.tmj";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone gets the path.
    std::ofstream(path) << level.dump();
    return path;
}

// A shipped level's title and hint come in the player's language; a level nobody translated
// shows the English of its file.
TEST(ContentLanguage, LevelTitlesAndHintsComeTranslatedWhereACatalogHasThem) {
    struct Case {
        std::string levels;
        const char* title;
        const char* hint;
    };
    // OwnLevel() writes its file while this array is built, so the level exists before the first
    // game starts.
    const Case cases[] = {
        {"", "Erste Schritte", "Tippe, um über die Hürden zu springen"},
        {OwnLevel(), "Home Run", "Mind the gap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        UiGame g("language-levels", 7, c.levels, "de");
        g.Seconds(1);
        ASSERT_EQ(g.Click("btnStartLevel"), "");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
        g.Seconds(0.5);
        // The title is shown in two places, and both have to agree with the catalog or the file.
        EXPECT_EQ(TextOf(g, "levelTitle"), c.title);
        EXPECT_EQ(TextOf(g, "curLevelWniText"), c.title);
        EXPECT_EQ(TextOf(g, "hint"), c.hint);
    }
}

} // namespace
