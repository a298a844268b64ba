/*
 * Checks the tag that accompanies a runner: who gets one, what binding it through SetMov changes,
 * how it trails, and when its text is hidden. Tags arise in two ways here: a player's Movement
 * creates and binds its own from arrowPlayer on its first frame, or a test instantiates the
 * template with AddTag and calls SetMov itself. Binding takes the colour and the arrow state from
 * the runner, and a later "ManekenDestroy" event makes the tags look at their runner's skin again.
 */
#include <gtest/gtest.h>

#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/ObjectTemplate.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "play/race/CanvasName.h"
#include "play/runner/Movement.h"
#include "play/track/PhysicsLayers.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Stands for the model's renderer: enabled means drawn.
class Body : public Component {
public:
    // Not a behaviour, yet it still has the enabled flag, which the last test switches to hide and
    // show a runner.
    bool IsBehaviour() const override { return false; }
};

struct CanvasNameTest : ::testing::Test {
    World world;
    // The tag as the content builds it: on the UI layer, a label and a hidden arrow.
    ObjectTemplate tagTemplate{"arrowPlayer", [](World& w) {
                                   GameObject* root = w.CreateObject("arrowPlayer");
                                   root->SetLayer(layers::kUiModels);
                                   auto* tag = root->AddComponent<CanvasName>();
                                   tag->offset = Vector3{0, 2, 0};
                                   GameObject* label = w.CreateObject("textName", &root->transform());
                                   tag->textName = label->AddComponent<Text>();
                                   tag->textName->text = "name";
                                   GameObject* arrow = w.CreateObject("arrow", &root->transform());
                                   // Starts hidden, so an active arrow on the player's tag can
                                   // only come from the binding.
                                   arrow->SetActive(false);
                                   tag->arrow = arrow;
                                   return root;
                               }};

    void SetUp() override {
        AddKeptServices(world);
    }

    // Builds a runner with its model as a child and the model's Body as skin. arrowPlayer stays
    // unset, so a test that wants the runner to create a tag must set it before the first frame.
    Movement* AddRunner(Vector3 position, bool isBot, Color color, int layer = 0) {
        GameObject* o = world.Spawn([&](World& w) {
            GameObject* r = w.CreateObject(isBot ? "bot" : "player");
            r->SetLayer(layer);
            r->transform().SetPosition(position);
            auto* m = r->AddComponent<Movement>();
            m->isBot = isBot;
            m->colorArrow = color;
            m->namePlayer = "runner";
            GameObject* model = w.CreateObject("model", &r->transform());
            m->skin = model->AddComponent<Body>();
            return r;
        });
        return o->GetComponent<Movement>();
    }
    // The tag starts at the origin and has no runner until SetMov is called.
    CanvasName* AddTag() { return world.Instantiate(tagTemplate, Vector3{0, 0, 0})->GetComponent<CanvasName>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

TEST_F(CanvasNameTest, ThePlayersTagShowsTheArrowAndAnEmptyYellowTextAndTrails) {
    Movement* player = AddRunner(Vector3{10, 0, 0}, false, kYellow);
    player->arrowPlayer = &tagTemplate;
    Frames(1);  // the runner's first frame creates and binds its tag
    auto tags = world.FindObjectsOfType<CanvasName>();
    ASSERT_EQ(tags.size(), 1u);
    CanvasName* tag = tags[0];
    // The label is emptied: neither the template's "name" nor the runner's namePlayer is shown.
    EXPECT_EQ(tag->textName->text, "");
    EXPECT_EQ(tag->textName->color, kYellow);
    EXPECT_TRUE(tag->arrow->activeSelf());
    // The template's root is on kUiModels, so 0 here is the runner's layer, taken over by the tag.
    EXPECT_EQ(tag->gameObject().GetLayer(), 0);
    EXPECT_EQ(tag->target.get(), &player->transform());

    // Read after the first frame, so the check holds wherever that frame left the tag. The goal is
    // the runner's (10, 0, 0) plus the offset (0, 2, 0), and each frame covers 2% of what remains:
    // a gap of 10 would shrink to 9.8.
    const Vector3 before = tag->transform().GetPosition();
    Frames(1);
    const Vector3 goal{10, 2, 0};
    const Vector3 expected = before + (goal - before) * 0.02f;
    EXPECT_NEAR(tag->transform().GetPosition().x, expected.x, 1e-5f);
    EXPECT_NEAR(tag->transform().GetPosition().y, expected.y, 1e-5f);
}

TEST_F(CanvasNameTest, BotsAndDisplayCopiesCreateNoTagAndABotsTagHidesTheArrow) {
    Movement* bot = AddRunner(Vector3{0, 0, 0}, true, kGrey);
    bot->arrowPlayer = &tagTemplate;
    // Not a bot, so isMenu alone has to keep this one from creating a tag.
    Movement* display = AddRunner(Vector3{0, 0, 0}, false, kGrey);
    display->isMenu = true;
    display->arrowPlayer = &tagTemplate;
    Frames(1);
    EXPECT_TRUE(world.FindObjectsOfType<CanvasName>().empty());

    CanvasName* tag = AddTag();
    // Shown first, because the template's arrow is already hidden and the check would otherwise
    // pass without SetMov doing anything.
    tag->arrow->SetActive(true);
    tag->SetMov(bot);
    EXPECT_FALSE(tag->arrow->activeSelf());
    EXPECT_EQ(tag->textName->color, kGrey);
    EXPECT_EQ(tag->target.get(), &bot->transform());
}

TEST_F(CanvasNameTest, ATagBoundToAPanelModelIsColouredAndNeverMoves) {
    Movement* model = AddRunner(Vector3{4, 4, 0}, false, kYellow, layers::kUiModels);
    CanvasName* tag = AddTag();
    tag->SetMov(model);
    EXPECT_EQ(tag->textName->text, "");
    EXPECT_EQ(tag->textName->color, kYellow);
    EXPECT_EQ(tag->gameObject().GetLayer(), 5);
    EXPECT_FALSE(tag->arrow->activeSelf()) << "the template's own arrow state";
    // With no target the tag stays at the origin for all ten frames, although the model stands at
    // (4, 4, 0).
    EXPECT_FALSE(tag->target);
    Frames(10);
    EXPECT_EQ(tag->transform().GetPosition(), (Vector3{0, 0, 0}));
}

TEST_F(CanvasNameTest, ManekenDestroyHidesTheTextOfTagsWhoseRunnerIsHidden) {
    Movement* shown = AddRunner(Vector3{0, 0, 0}, true, kGrey);
    Movement* hidden = AddRunner(Vector3{0, 0, 0}, true, kGrey);
    CanvasName* shownTag = AddTag();
    CanvasName* hiddenTag = AddTag();
    // Covers the tag without a runner: the event must cope with it and leave its text shown.
    CanvasName* unbound = AddTag();
    shownTag->SetMov(shown);
    hiddenTag->SetMov(hidden);
    hiddenTag->arrow->SetActive(true);
    hidden->skin->SetEnabled(false);

    EventAggregator::TriggerEvent("ManekenDestroy");
    EXPECT_TRUE(shownTag->textName->gameObject().activeSelf());
    EXPECT_FALSE(hiddenTag->textName->gameObject().activeSelf());
    EXPECT_TRUE(hiddenTag->arrow->activeSelf()) << "the arrow is left alone";
    EXPECT_TRUE(unbound->textName->gameObject().activeSelf());

    // The hiding is not final: the next event finds the skin enabled and shows the text again.
    hidden->skin->SetEnabled(true);
    EventAggregator::TriggerEvent("ManekenDestroy");
    EXPECT_TRUE(hiddenTag->textName->gameObject().activeSelf());
}

} // namespace
