#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// Named buttons: "Jump" is Space, W or Up in a window, a press on the play field (where no
// widget is), the script command `tap` headless.
class Input {
public:
    // The button went down in this frame.
    static bool GetButtonDown(std::string_view button);
    // The button goes down in the next frame (keyboard handler, script runner).
    static void QueueButtonDown(std::string_view button);

    // The current world's state; the frame moves queued presses into this frame's presses.
    struct State {
        std::vector<std::string> queued;
        std::vector<std::string> down;
        void BeginFrame();
    };
};

} // namespace mk
