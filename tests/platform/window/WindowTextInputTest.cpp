/*
 * Tests text entry and the keyboard without opening a window. Text and compositions go straight to
 * `UiPointer`, which knows the focused `InputField`, while keys go through `WindowInput`, which
 * edits that field, queues game input or returns an action for its caller to carry out. Both work
 * on the same world, so a field focused through `ui` changes what a key does in `keys`. Game input
 * shows after a `world.Frame`, whereas edits show at once. The last two tests cover the mapping of
 * window points and the drawing of the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Stage.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"
#include "platform/window/WindowInput.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

struct WindowTextInputTest : ::testing::Test {
    World world;
    // `world` must stay declared first, because `ui` and `keys` are both made from it.
    UiPointer& ui = UiPointer::Of(world);
    WindowInput keys{world};
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    int changes = 0;

    void SetUp() override {
        canvas = test::ScreenCanvas(world);
        GameObject* o = world.CreateObject("inputName", &canvas->transform());
        o->AddComponent<RectTransform>()->Place({0, 0}, {960, 700}, {800, 120});
        o->AddComponent<Image>()->raycastTarget = true;
        field = o->AddComponent<InputField>();
        // Counts the notifications, so a test can tell how many edits were reported and not just
        // what the text ended as.
        field->onValueChanged.push_back([this] { ++changes; });
    }
    // A key press is queued and shows as a button in the next frame, so the frame has to run
    // before the question. A frame without a new press then answers false.
    bool JumpNextFrame() {
        world.Frame(kFrame);
        return Input::GetButtonDown("Jump");
    }
};

TEST_F(WindowTextInputTest, ClickFocusesTypingEditsByCodePointAndClickElsewhereBlurs) {
    EXPECT_TRUE(ui.Click({960, 700}));
    EXPECT_EQ(ui.Focused(), field);
    EXPECT_TRUE(field->focused);

    ui.TypeText("Zoë ");
    ui.TypeText("\xF0\x9F\x98\x80");  // one emoji, four bytes
    EXPECT_EQ(field->GetText(), "Zoë \xF0\x9F\x98\x80");
    ui.Backspace();
    EXPECT_EQ(field->GetText(), "Zoë ");
    // Backspace removes whole code points: the emoji's four bytes went in one step, and now the
    // space and the two-byte ë go in two more.
    ui.Backspace();
    ui.Backspace();
    EXPECT_EQ(field->GetText(), "Zo");
    // Two calls of TypeText and three of Backspace make five notifications, one for each call
    // whatever its length.
    EXPECT_EQ(changes, 5);

    // The field covers x 560 to 1360 and y 640 to 760, so this point is well outside it.
    ui.Click({100, 100});
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_FALSE(field->focused);
    ui.TypeText("x");
    ui.Backspace();
    EXPECT_EQ(field->GetText(), "Zo") << "nothing reaches a field without focus";
}

TEST_F(WindowTextInputTest, PastedAndTypedTextStaysOneCleanLineWithinTheLimit) {
    field->characterLimit = 12;
    ui.Focus(field);
    // The line break of two characters becomes one space, the tab another, and the bell and the
    // stray byte vanish. That leaves "two lines and !", whose first twelve characters are "two
    // lines an".
    ui.TypeText("two\r\nlines\tand\x07 \xFF!");
    EXPECT_EQ(field->GetText(), "two lines an") << "breaks and tabs become spaces, controls and bad bytes go, the limit holds";
    // A full field drops further text instead of pushing out what it holds.
    ui.TypeText("more");
    EXPECT_EQ(field->GetText(), "two lines an");
}

TEST_F(WindowTextInputTest, OpeningSelectsTheWholeTextAndCtrlKeysSelectAndDeleteWords) {
    field->SetTextWithoutNotify("Player 4321");
    EXPECT_TRUE(ui.Click({960, 700}));
    EXPECT_TRUE(field->AllSelected()) << "the generated name is selected as the field opens";
    ui.TypeText("Z");
    EXPECT_EQ(field->GetText(), "Z") << "what is typed replaces the selection";
    ui.TypeText("oë the fast");
    EXPECT_FALSE(field->AllSelected());
    // The two flags are key repeat and Ctrl, in that order.
    keys.KeyDown(WindowKey::Backspace, false, true);
    EXPECT_EQ(field->GetText(), "Zoë the ");
    // "the " goes together with the space behind it, while the space before the word stays, ready
    // for the next one.
    keys.KeyDown(WindowKey::Backspace, false, true);
    EXPECT_EQ(field->GetText(), "Zoë ") << "Ctrl+Backspace takes a word and the spaces after it";
    keys.KeyDown(WindowKey::A, false, true);
    EXPECT_TRUE(field->AllSelected());
    // With everything selected a plain Backspace empties the field rather than taking one
    // character.
    keys.KeyDown(WindowKey::Backspace, false, false);
    EXPECT_EQ(field->GetText(), "") << "Backspace clears a selection";
    keys.KeyDown(WindowKey::A, false, false);
    EXPECT_EQ(field->GetText(), "") << "A alone is a letter for the system's text input, not a key here";
}

TEST_F(WindowTextInputTest, InputMethodCompositionShowsUntilCommitted) {
    ui.Focus(field);
    ui.TypeText("a");
    ui.SetComposition("ni");
    EXPECT_EQ(ui.Composition(), "ni");
    ui.Backspace();
    EXPECT_EQ(field->GetText(), "a") << "while composing the input method edits its own text";
    // Committed text arrives through TypeText, which also ends the composition.
    ui.TypeText("你");
    EXPECT_EQ(field->GetText(), "a你");
    EXPECT_EQ(ui.Composition(), "");
    ui.SetComposition("x");
    // Moving the focus away drops an unfinished composition; it is not entered into the field.
    ui.Focus(nullptr);
    EXPECT_EQ(ui.Composition(), "");
}

TEST_F(WindowTextInputTest, HiddenOrDestroyedFieldLosesFocus) {
    ui.Focus(field);
    field->gameObject().SetActive(false);
    // Hiding an object is noticed when the pointer checks its widgets, called by hand here and
    // left to the frame further down.
    ui.CheckWidgets();
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_FALSE(field->focused);

    field->gameObject().SetActive(true);
    ui.Click({960, 700});
    ASSERT_EQ(ui.Focused(), field);
    world.Destroy(&field->gameObject());
    world.Frame(kFrame);  // released; the pointer checks its widgets every frame
    EXPECT_EQ(ui.Focused(), nullptr);
    // There is no field to check any more; the text must simply not be sent to the destroyed one.
    ui.TypeText("ignored");
}

TEST_F(WindowTextInputTest, KeysPressJumpOrEditTheFocusedField) {
    // A race is on while the jump control is shown.
    GameObject* jump = world.CreateObject("btnJump", &canvas->transform());
    jump->AddComponent<RectTransform>()->Place({1, 0}, {-200, 200}, {300, 300});
    jump->AddComponent<Button>()->focus.jumpControl = true;
    for (WindowKey key : {WindowKey::Space, WindowKey::W, WindowKey::Up}) {
        // Jump keys are dealt with inside KeyDown by queuing input, so None is returned. Other
        // actions are for the caller, as with F11 and F12 below.
        EXPECT_EQ(keys.KeyDown(key, false, false), WindowAction::None);
        EXPECT_TRUE(JumpNextFrame());
        // The repeat flag is set this time, as when a key is held down, and it must queue nothing.
        keys.KeyDown(key, true, false);
        EXPECT_FALSE(JumpNextFrame()) << "key repeat is no new press";
    }
    EXPECT_EQ(keys.KeyDown(WindowKey::F11, false, false), WindowAction::ToggleFullscreen);
    EXPECT_EQ(keys.KeyDown(WindowKey::F12, false, false), WindowAction::Screenshot);
    EXPECT_EQ(keys.KeyDown(WindowKey::V, false, true), WindowAction::None) << "paste needs a focused field";

    ui.Focus(field);
    ui.TypeText("ab");
    // With a field focused, Space belongs to the text input even though the jump control is shown.
    keys.KeyDown(WindowKey::Space, false, false);
    EXPECT_FALSE(JumpNextFrame()) << "a space typed into the name is no jump";
    // Backspace does accept repeats, so holding it keeps deleting.
    keys.KeyDown(WindowKey::Backspace, true, false);
    EXPECT_EQ(field->GetText(), "a");
    EXPECT_EQ(keys.KeyDown(WindowKey::V, false, true), WindowAction::Paste);
    EXPECT_EQ(keys.KeyDown(WindowKey::V, false, false), WindowAction::None);
    keys.KeyDown(WindowKey::Return, false, false);
    EXPECT_EQ(ui.Focused(), nullptr) << "Return ends editing";
}

TEST_F(WindowTextInputTest, EscapeBlursAFieldFirstThenAsksForThePause) {
    ui.Focus(field);
    // The first Escape is used up by leaving the field: it returns None and queues no Cancel,
    // which the frame below confirms.
    EXPECT_EQ(keys.KeyDown(WindowKey::Escape, false, false), WindowAction::None);
    EXPECT_EQ(ui.Focused(), nullptr);
    world.Frame(kFrame);
    EXPECT_FALSE(Input::GetButtonDown("Cancel"));
    // With no field focused, Escape and Back both return the action and give the game its Cancel
    // input. A held key doesn't ask again.
    EXPECT_EQ(keys.KeyDown(WindowKey::Escape, false, false), WindowAction::Escape);
    EXPECT_EQ(keys.KeyDown(WindowKey::Back, false, false), WindowAction::Escape);
    world.Frame(kFrame);
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_EQ(keys.KeyDown(WindowKey::Escape, true, false), WindowAction::None);
}

TEST_F(WindowTextInputTest, LostFocusCancelsAPressAndHoldsTheGame) {
    int clicks = 0;
    GameObject* b = world.CreateObject("btnGo", &canvas->transform());
    b->AddComponent<RectTransform>()->Place({0, 0}, {300, 300}, {200, 200});
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    ui.PointerDown({300, 300});
    // Losing the focus cancels the press in progress, so the release that follows clicks nothing.
    keys.SetFocused(false);
    EXPECT_TRUE(keys.HoldsGame());
    ui.PointerUp({300, 300});
    EXPECT_EQ(clicks, 0);
    // The focus is given back first, so that the minimised state alone must account for the hold
    // checked last.
    keys.SetFocused(true);
    EXPECT_FALSE(keys.HoldsGame());
    keys.SetMinimized(true);
    EXPECT_TRUE(keys.HoldsGame());
}

TEST(WindowInputMapping, WindowPointsBecomeReferencePoints) {
    // Each row holds a point in the window, the window size, the output size in pixels and the
    // expected canvas point, with y growing upwards. A 1000 by 1000 window shows a picture 562.5
    // high between bars of 218.75, so y 219 is its top edge, 1080, and y 781 its bottom, 0.
    // Rounding to whole pixels there costs less than one unit, well within the tolerance of 2.
    const struct {
        float x, y;
        int ww, wh, ow, oh;
        Vector2 want;
    } cases[] = {
        {640, 360, 1280, 720, 1280, 720, {960, 540}},
        {0, 0, 1280, 720, 1280, 720, {0, 1080}},
        {640, 360, 1280, 720, 2560, 1440, {960, 540}},  // high DPI: twice the pixels
        {1280, 720, 1280, 720, 2560, 1440, {1920, 0}},
        {500, 219, 1000, 1000, 1000, 1000, {960, 1080}},  // bars above and below
        {500, 781, 1000, 1000, 1000, 1000, {960, 0}},
    };
    for (const auto& c : cases) {
        const Vector2 p = WindowInput::ToReference(c.x, c.y, c.ww, c.wh, c.ow, c.oh);
        EXPECT_NEAR(p.x, c.want.x, 2) << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
        EXPECT_NEAR(p.y, c.want.y, 2) << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
    }
}

TEST_F(WindowTextInputTest, FocusedFieldShowsTextAndCaret) {
    // Background and field are white and the text is black, so a dark pixel can come from nothing
    // but the text or the caret.
    test::MainCamera(world, {1, 1, 1, 1}, {0, 0, -10});
    field->gameObject().GetComponent<Image>()->color = {1, 1, 1, 1};
    field->textColor = {0, 0, 0, 1};
    OffscreenRenderer offscreen(960, 540);
    ASSERT_TRUE(offscreen.Ok()) << offscreen.Error();
    // Field spans reference x 560..1360, y 640..760: output x 280..680, y 160..220.
    auto darkColumns = [&] {
        // Gives the rightmost column holding a dark pixel, or -1 when there is none. Rows 165 to
        // 214 keep clear of the field's upper and lower edges.
        offscreen.Render(world);
        const Picture p = offscreen.Read();
        int last = -1;
        for (int x = 280; x < 680; ++x)
            for (int y = 165; y < 215; ++y)
                if (p.At(x, y).r < 80) last = x;
        return last;
    };
    EXPECT_EQ(darkColumns(), -1) << "empty and unfocused: nothing drawn";
    field->SetTextWithoutNotify("MMM");
    const int textEnd = darkColumns();
    EXPECT_GT(textEnd, 300);
    ui.Focus(field);
    // The text is the same as before, so a dark column further right must be the caret that
    // focusing added.
    EXPECT_GT(darkColumns(), textEnd) << "the caret follows the text";
}

} // namespace
