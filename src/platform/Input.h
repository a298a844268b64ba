#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// What the player last steered the game with; the jump control shows the pad's button after a
// pad was used.
enum class InputDevice { Pointer, Keyboard, Pad };

// Named buttons: "Jump" is Space, W or Up in a window (and a pad's A button during a race),
// a press on the play field (where no widget is), the script command `tap` headless.
class Input {
public:
    // The button went down in this frame.
    static bool GetButtonDown(std::string_view button);
    // The button goes down in the next frame (keyboard handler, script runner).
    static void QueueButtonDown(std::string_view button);

    static InputDevice LastDevice();
    // The pad's face button that jumps, as its maker prints it ("A", "✕").
    static const std::string& PadJumpGlyph();

    // The current world's state; the frame moves queued presses into this frame's presses.
    struct State {
        std::vector<std::string> queued;
        std::vector<std::string> down;
        InputDevice lastDevice = InputDevice::Pointer;
        std::string padJumpGlyph = "A";
        void BeginFrame();
    };
};

} // namespace mk
