/*
 * Turns key strokes, focus changes and pointer positions into input for the game. NamedKeyDown
 * comes first, and a key it answers true for is used up; the rest go to KeyDown, which decides by
 * whether a field is being typed in, a video is showing or a race is on. Presses for the game are
 * queued in the world's input state, moves go to UiFocus and edits to UiPointer. What the window
 * must do itself goes back to the caller as a WindowAction.
 */
#include "platform/window/WindowInput.h"

#include "platform/AdsSystem.h"
#include "platform/Input.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/render/Letterbox.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"

namespace mk {

bool WindowInput::NamedKeyDown(std::string_view name, bool repeat) {
    Presentation& feel = Presentation::Of(world_);
    // Escape takes back the wait for a switch; it stays the way out.
    if (feel.listeningForSwitch && name == "Escape") {
        // Answering true uses up this stroke, so the same Escape does not go on to press "Cancel"
        // in KeyDown.
        feel.listeningForSwitch = false;
        return true;
    }
    // A field being typed in keeps its letters.
    if (repeat || (!feel.listeningForSwitch && UiPointer::Of(world_).Focused())) return false;
    switch (feel.TakeSwitch(name)) {
        case Presentation::SwitchUse::Heard: return true;
        case Presentation::SwitchUse::Jump:
            // Under a video the switch does nothing, yet it still counts as used up, so KeyDown
            // does not handle it either.
            if (AdsSystem::VideoShowing(world_)) return true;
            world_.InputState().lastDevice = InputDevice::Keyboard;
            UiFocus::Of(world_).JumpOrPress();
            return true;
        case Presentation::SwitchUse::None: return false;
    }
    return false;
}

WindowAction WindowInput::KeyDown(WindowKey key, bool repeat, bool ctrl, bool shift) {
    UiPointer& ui = UiPointer::Of(world_);
    // Must come before Focused() is read, as typing is worked out once here and holds for the
    // whole stroke.
    ui.CheckWidgets();
    const bool typing = ui.Focused() != nullptr;
    const bool video = AdsSystem::VideoShowing(world_);
    UiFocus& focus = UiFocus::Of(world_);
    const bool steering = !typing && !video;  // keys that act on the game, not on a field
    if (steering && key != WindowKey::Other && key != WindowKey::F11 && key != WindowKey::F12)
        world_.InputState().lastDevice = InputDevice::Keyboard;
    // Repeats are let through, so a held arrow goes on sending its command.
    auto move = [&](NavCommand command) {
        if (steering) focus.Command(command);
        return WindowAction::None;
    };
    switch (key) {
        case WindowKey::Space:
            // One press per key stroke; a field being typed in keeps its letters.
            if (!repeat && steering) focus.JumpOrPress();
            return WindowAction::None;
        case WindowKey::W:
            if (!repeat && steering && focus.RaceOn()) world_.InputState().queued.emplace_back("Jump");
            return WindowAction::None;
        case WindowKey::Up:
            // In a race a repeated Up ends here too; otherwise holding the jump would start moving
            // the focus.
            if (steering && focus.RaceOn()) {
                if (!repeat) world_.InputState().queued.emplace_back("Jump");
                return WindowAction::None;
            }
            return move(NavCommand::Up);
        case WindowKey::Down: return move(NavCommand::Down);
        case WindowKey::Left: return move(NavCommand::Left);
        case WindowKey::Right: return move(NavCommand::Right);
        case WindowKey::Tab:
            if (typing) ui.Focus(nullptr);
            // Calls focus directly because move would drop the command: steering was worked out
            // while the field still had focus and stays false.
            return video ? WindowAction::None : (focus.Command(shift ? NavCommand::Previous : NavCommand::Next), WindowAction::None);
        case WindowKey::Escape:
        case WindowKey::Back:
            if (repeat || video) return WindowAction::None;
            // The first Escape only leaves the field; it takes another to press "Cancel" or go
            // back.
            if (typing) {
                ui.Focus(nullptr);
                return WindowAction::None;
            }
            world_.InputState().queued.emplace_back("Cancel");
            return focus.Command(NavCommand::Back) ? WindowAction::None : WindowAction::Escape;
        case WindowKey::F11: return repeat ? WindowAction::None : WindowAction::ToggleFullscreen;
        case WindowKey::F12: return repeat ? WindowAction::None : WindowAction::Screenshot;
        case WindowKey::Backspace:
            // No check for repeat, so holding the key goes on deleting.
            if (typing && ctrl) ui.DeleteWord();
            else if (typing) ui.Backspace();
            return WindowAction::None;
        case WindowKey::A:
            if (typing && ctrl) ui.SelectAll();
            return WindowAction::None;
        case WindowKey::Return:
            if (repeat) return WindowAction::None;
            // One stroke either ends the typing or presses the focused widget, not both.
            if (typing) ui.Focus(nullptr);
            else if (steering) focus.Command(NavCommand::Press);
            return WindowAction::None;
        case WindowKey::V: return typing && ctrl ? WindowAction::Paste : WindowAction::None;
        case WindowKey::Other: return WindowAction::None;
    }
    return WindowAction::None;
}

void WindowInput::SetFocused(bool focused) {
    focused_ = focused;
    // The release of a held pointer may go to another window, so the press is dropped here.
    if (!focused) UiPointer::Of(world_).PointerCancel();
}

Vector2 WindowInput::ToReference(float windowX, float windowY, int windowWidth, int windowHeight, int outputWidth,
                                 int outputHeight) {
    // Each axis has its own scale: a 1280 wide window with 2560 output pixels gives 2, so x 100
    // becomes 200 before the letterbox is applied. A window size of 0 gives 1 instead of a
    // division by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1.f;
    const float sy = windowHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(windowHeight) : 1.f;
    return Letterbox::For(outputWidth, outputHeight).ToReference(windowX * sx, windowY * sy);
}

} // namespace mk
