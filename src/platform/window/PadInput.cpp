/*
 * Turns button presses and stick pushes into focus commands, with one repeat timer for held
 * directions. Hold issues a direction's command at once and restarts the timer; Tick issues it
 * again while the direction stays held. The d-pad and the stick each keep their own direction but
 * share the timer, and the d-pad wins when both are set. While an ad video shows, input can still
 * mark the pad as the last device, but no command reaches the focus.
 */
#include "platform/window/PadInput.h"

#include "platform/Presentation.h"

#include <cmath>

#include "platform/AdsSystem.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/UiPointer.h"

namespace mk {

// None would come out as Right, so callers rule it out first, as Hold and Tick do.
NavCommand PadInput::CommandFor(Held direction) {
    switch (direction) {
        case Held::Up: return NavCommand::Up;
        case Held::Down: return NavCommand::Down;
        case Held::Left: return NavCommand::Left;
        default: return NavCommand::Right;
    }
}

void PadInput::Hold(Held direction) {
    heldFor_ = 0;
    nextRepeat_ = kRepeatDelay;
    if (direction != Held::None) UiFocus::Of(world_).Command(CommandFor(direction));
}

bool PadInput::NamedButtonDown(std::string_view name) {
    // A press taken as Jump acts the same whichever button it is; None hands it back so that
    // ButtonDown can give it its usual meaning.
    switch (Presentation::Of(world_).TakeSwitch(name)) {
        case Presentation::SwitchUse::Heard: return true;
        case Presentation::SwitchUse::Jump:
            world_.InputState().lastDevice = InputDevice::Pad;
            if (!AdsSystem::VideoShowing(world_)) UiFocus::Of(world_).JumpOrPress();
            return true;
        case Presentation::SwitchUse::None: return false;
    }
    return false;
}

void PadInput::ButtonDown(PadButton button, std::string_view jumpGlyph) {
    Input::State& input = world_.InputState();
    input.lastDevice = InputDevice::Pad;
    if (!jumpGlyph.empty()) input.padJumpGlyph.assign(jumpGlyph);
    // Returning before the switch also leaves dpad_ alone, so a direction pressed during a video
    // does not start repeating after it.
    if (AdsSystem::VideoShowing(world_)) return;
    UiPointer& pointer = UiPointer::Of(world_);
    if (pointer.Focused()) pointer.Focus(nullptr);  // a pad cannot type: leave the name field
    UiFocus& focus = UiFocus::Of(world_);
    switch (button) {
        case PadButton::A: focus.JumpOrPress(); break;
        case PadButton::B:
        case PadButton::Back: focus.Command(NavCommand::Back); break;
        case PadButton::Start:
            if (focus.RaceOn()) focus.Command(NavCommand::Back);
            else focus.Command(NavCommand::Press);
            break;
        case PadButton::DpadUp: Hold(dpad_ = Held::Up); break;
        case PadButton::DpadDown: Hold(dpad_ = Held::Down); break;
        case PadButton::DpadLeft: Hold(dpad_ = Held::Left); break;
        case PadButton::DpadRight: Hold(dpad_ = Held::Right); break;
        case PadButton::X:
        case PadButton::Y:
        case PadButton::Other: break;
    }
}

void PadInput::ButtonUp(PadButton button) {
    const bool direction = button == PadButton::DpadUp || button == PadButton::DpadDown ||
                           button == PadButton::DpadLeft || button == PadButton::DpadRight;
    if (direction) dpad_ = Held::None;
}

void PadInput::Stick(float x, float y, std::string_view jumpGlyph) {
    // A NaN compares false with kStickRelease and would keep a held direction held.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const float ax = std::fabs(x), ay = std::fabs(y);
    // The gap between the thresholds stops flicker: a push at 0.6 holds at 0.45 and ends only
    // under 0.3 on the same axis. Another direction counts only after that, from a later call.
    if (stick_ != Held::None) {
        const float along = stick_ == Held::Left || stick_ == Held::Right ? ax : ay;
        if (along < kStickRelease) stick_ = Held::None;
        return;
    }
    if (std::fmax(ax, ay) < kStickPush) return;
    world_.InputState().lastDevice = InputDevice::Pad;
    if (!jumpGlyph.empty()) world_.InputState().padJumpGlyph.assign(jumpGlyph);
    if (AdsSystem::VideoShowing(world_)) return;
    // The larger axis decides and a tie goes to the vertical: (-0.7, 0.2) is Left, (0.6, 0.6) is
    // Down.
    stick_ = ax > ay ? (x < 0 ? Held::Left : Held::Right) : (y < 0 ? Held::Up : Held::Down);
    Hold(stick_);
}

void PadInput::Tick(double realSeconds) {
    const Held held = dpad_ != Held::None ? dpad_ : stick_;
    if (held == Held::None || !(realSeconds > 0)) return;
    heldFor_ += realSeconds;
    if (heldFor_ < nextRepeat_) return;
    // With ticks of 0.1 s the first repeat comes at 0.5, the next is due at 0.62 and comes at 0.7.
    // Counting from now means one long frame gives one command, not a burst.
    nextRepeat_ = heldFor_ + kRepeatEvery;
    if (!AdsSystem::VideoShowing(world_)) UiFocus::Of(world_).Command(CommandFor(held));
}

// The timer fields can keep their values, since the next Hold sets both.
void PadInput::ReleaseAll() {
    dpad_ = Held::None;
    stick_ = Held::None;
}

} // namespace mk
