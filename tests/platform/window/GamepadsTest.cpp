/*
 * Tests controller input at two levels. The `GamepadsTest` fixture attaches a virtual SDL joystick
 * and lets `world.Frame` carry its state through `Gamepads` to the focus, the clicks and the Jump
 * input, while the last test calls `PadInput` directly and moves its clock with `Tick`. State set
 * on the virtual pad has no effect until frames run, so the tests set it, run frames and then
 * check. Rumble travels the other way, from `Presentation` to the callback that the virtual device
 * registered.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "support/Stage.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Gamepads.h"
#include "platform/window/PadInput.h"
#include "platform/Presentation.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

// A game controller that exists only in this process: SDL's virtual joystick, with the buttons
// and axes of a standard pad so the controller API maps it.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        // The Rumble lambda captures nothing, since SDL wants a plain function pointer; `userdata`
        // brings the object back to it. The pad must therefore keep its address while it is
        // attached.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            // Zero reports success to SDL.
            return 0;
        };
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        // A failed attach gives a negative index and leaves `joystick_` null. That is what
        // `Attached()` reports, and the tests assert it before they use the pad.
        if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
    }
    ~VirtualPad() { Detach(); }
    bool Attached() const { return joystick_ != nullptr; }
    // Clearing the handle makes a second call do nothing, so the destructor can follow a test's
    // own Detach.
    void Detach() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(device_);
    }
    // This sets the state of the virtual device, which SDL turns into an event at its next
    // joystick update. A press and a release with no update between them would leave no press to
    // see.
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
    std::vector<std::pair<Uint16, Uint16>> rumbles;  // what the game asked the motors for

private:
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

struct GamepadsTest : ::testing::Test {
    World world;
    Gamepads* pads = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicked;

    void SetUp() override {
        pads = Gamepads::Open(world);
        // Skipping in SetUp also keeps the test body from running, so no test meets a null `pads`
        // or `canvas`.
        if (!pads) GTEST_SKIP() << "SDL's game controller support cannot start here";
        canvas = test::ScreenCanvas(world);
    }
    Button* Add(const std::string& name, Vector2 center) {
        GameObject* o = world.CreateObject(name, &canvas->transform());
        // `center` is measured from the canvas's {0, 0} corner with y growing upwards: btnShop at
        // y 500 lies below btnPlay at y 700.
        o->AddComponent<RectTransform>()->Place({0, 0}, center, {300, 120});
        auto* b = o->AddComponent<Button>();
        // `name` is captured by value because the listener is called long after Add has returned.
        b->AddListener([this, name] { clicked.push_back(name); });
        return b;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    std::string Focused() {
        GameObject* o = UiFocus::Of(world).Focused();
        return o ? o->name : "";
    }
    // Frames follow both halves, so the press is taken before the release overwrites it, and the
    // release is taken before the next tap starts.
    void Tap(VirtualPad& pad, SDL_GameControllerButton b) {
        pad.Button(b, true);
        Frames(2);
        pad.Button(b, false);
        Frames(2);
    }
};

TEST_F(GamepadsTest, APadPluggedInWhileRunningMovesThePressesAndGoesBackAndAway) {
    Add("btnPlay", {960, 700})->focus.mainAction = true;
    Add("btnShop", {960, 500});
    Add("btnClose", {1700, 1000})->focus.backAction = true;
    Frames(2);
    ASSERT_EQ(pads->Count(), 0);

    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Frames(2);
    ASSERT_EQ(pads->Count(), 1) << "hot-plugged";

    Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press shows where the focus is
    EXPECT_EQ(Focused(), "btnPlay");
    EXPECT_EQ(Input::LastDevice(), InputDevice::Pad);
    Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "btnShop");
    // A clicks the focused btnShop. B clicks btnClose, found by its `backAction` flag, though the
    // focus is still on btnShop.
    Tap(pad, SDL_CONTROLLER_BUTTON_A);
    Tap(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnShop", "btnClose"}));

    // The left stick: one push is one step, however long it stays pushed.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    // Negative LEFTY is up in SDL, hence the step from btnShop back to btnPlay.
    Frames(3);
    EXPECT_EQ(Focused(), "btnPlay");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -31000);
    // The slightly different value is a new axis event from a stick that is still pushed; it must
    // not count as a second push. Only the return to 0 below arms the next step.
    Frames(3);
    EXPECT_EQ(Focused(), "btnPlay");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32000);
    Frames(2);
    EXPECT_EQ(Focused(), "btnShop");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);

    pad.Detach();
    Frames(2);
    EXPECT_EQ(pads->Count(), 0) << "unplugged";
}

// While a button flagged `jumpControl` is shown, A gives the Jump input and clicks nothing, so
// `clicked` stays empty until Start. Start clicks the button flagged `backAction`.
TEST_F(GamepadsTest, AJumpsInARaceAndStartPauses) {
    Add("btnJump", {1700, 200})->focus.jumpControl = true;
    Add("btnOpenPanelMenu", {1800, 1000})->focus.backAction = true;
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Frames(2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    world.Frame(kFrame);  // the event is taken in this frame's first step
    world.Frame(kFrame);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Frames(2);
    EXPECT_TRUE(clicked.empty());
    Tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnOpenPanelMenu"}));
}

// Held directions repeat after a pause, on the pad's own clock.
TEST_F(GamepadsTest, RumblesReachThePadAtThePlayersStrengthAndNoneWhenOff) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Frames(2);
    ASSERT_EQ(pads->Count(), 1);
    Presentation& feel = Presentation::Of(world);
    feel.rumbleStrength = 0.5f;
    feel.RequestRumble(1.0f, 0.3);
    ASSERT_FALSE(pad.rumbles.empty());
    // 1.0 requested at strength 0.5 is half of 0xFFFF, about 32767; the tolerance of 2 leaves room
    // for rounding. No frame runs after the request, so it has to reach the motors at once.
    EXPECT_NEAR(pad.rumbles.back().first, 0xFFFF / 2, 2) << "at half the strength";
    EXPECT_EQ(pad.rumbles.back().first, pad.rumbles.back().second);
    // Comparing counts shows that at strength 0 the pad isn't called at all, not even with a zero
    // rumble.
    const std::size_t before = pad.rumbles.size();
    feel.rumbleStrength = 0;
    feel.RequestRumble(1.0f, 0.3);
    EXPECT_EQ(pad.rumbles.size(), before) << "off is off";
}

TEST(PadInput, AHeldDirectionRepeats) {
    World world;
    GameObject* canvas = test::ScreenCanvas(world);
    const char* names[] = {"b0", "b1", "b2", "b3", "b4", "b5"};
    for (int i = 0; i < 6; ++i) {
        GameObject* o = world.CreateObject(names[i], &canvas->transform());
        // The buttons stand at y 1000, 850, 700 and so on down to 250, so each step down adds one
        // to the number in the name.
        o->AddComponent<RectTransform>()->Place({0, 0}, {960, 1000 - 150.f * static_cast<float>(i)}, {300, 100});
        o->AddComponent<Button>();
    }
    PadInput pad(world);
    UiFocus& focus = UiFocus::Of(world);
    pad.ButtonDown(PadButton::DpadDown);  // shows the ring on b0
    pad.ButtonUp(PadButton::DpadDown);
    pad.ButtonDown(PadButton::DpadDown);  // b1
    // Time held so far is 0.01 s short of the delay, so nothing repeats. The next 0.02 s ends 0.01
    // s past it and gives the first repeat, b2. One `kRepeatEvery` more gives exactly one further
    // step, b3.
    pad.Tick(PadInput::kRepeatDelay - 0.01);
    EXPECT_EQ(focus.Focused()->name, "b1");
    pad.Tick(0.02);
    EXPECT_EQ(focus.Focused()->name, "b2");
    pad.Tick(PadInput::kRepeatEvery);
    EXPECT_EQ(focus.Focused()->name, "b3");
    pad.ButtonUp(PadButton::DpadDown);
    // A full second after the release must not move the focus; b4 and b5 are there so that a stray
    // repeat would show.
    pad.Tick(1);
    EXPECT_EQ(focus.Focused()->name, "b3");
}

} // namespace
