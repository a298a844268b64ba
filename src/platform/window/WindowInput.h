#pragma once
#include <string_view>
#include "platform/Math.h"

namespace mk {

class World;

enum class WindowKey { Other, Space, W, Up, Down, Left, Right, Tab, Escape, Back, F11, F12, Backspace, Return, V, A };
// What the window itself does after a key.
enum class WindowAction { None, Escape, ToggleFullscreen, Screenshot, Paste };

// What the window's keys, focus and minimising do to the game, free of SDL so tests and scripts
// can drive it. In a race Space, W and Up press "Jump"; elsewhere the arrows and Tab move the
// focus and Space or Return press the focused widget (UiFocus). Escape (or a phone's back key)
// presses "Cancel" and the topmost back action, else asks the window's owner to pause. F11 and
// F12 ask for fullscreen and a screenshot. While an input field has focus the keys edit it
// instead. The game holds while minimised or unfocused.
class WindowInput {
public:
    explicit WindowInput(World& world) : world_(world) {}

    // Any key by its name, before KeyDown: true when it was the one switch (bound to the jump,
    // or heard by the settings binding it), and so used up.
    bool NamedKeyDown(std::string_view name, bool repeat);
    WindowAction KeyDown(WindowKey key, bool repeat, bool ctrl, bool shift = false);
    void SetFocused(bool focused);
    void SetMinimized(bool minimized) { minimized_ = minimized; }
    bool Focused() const { return focused_; }
    bool Minimized() const { return minimized_; }
    bool HoldsGame() const { return minimized_ || !focused_; }

    // A point in window coordinates (as SDL reports the mouse) to canvas reference pixels;
    // the output may have more pixels than the window (high DPI).
    static Vector2 ToReference(float windowX, float windowY, int windowWidth, int windowHeight, int outputWidth,
                               int outputHeight);

private:
    World& world_;
    bool focused_ = true;  // some X servers never report focus; count it from the start
    bool minimized_ = false;
};

} // namespace mk
