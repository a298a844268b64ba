// The language changed while the game runs: the game's own words follow it, what players and
// data name stays as it is, however much it reads like one of those words.
#include <string>

#include "support/ContentUiFixture.h"
#include "platform/ui/Text.h"

using namespace mk;
using namespace mk::test;

namespace {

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
    const int named = TextsSaying(g.W(), "RACE");
    ASSERT_GE(named, 1) << "the standings";
    ASSERT_EQ(g.Click("btnOpenPanelMenu"), "");
    g.Seconds(0.5);
    EXPECT_EQ(LabelUnder(g, "btnOtvetNo"), "WEITER");
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Seconds(0.5);
    for (int i = 0; i < 5 && Translation::Current() != "ru"; ++i) ASSERT_EQ(g.Click("btnNextLanguage"), "");
    ASSERT_EQ(Translation::Current(), "ru");
    EXPECT_EQ(LabelUnder(g, "btnOtvetNo"), "В ЗАБЕГ");
    EXPECT_EQ(TextsSaying(g.W(), "RACE"), named) << "every label with the player's name still says it";
}

} // namespace
