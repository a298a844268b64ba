#pragma once
#include <string>
#include <string_view>

#include "platform/ui/UiFocus.h"

namespace mk {

class World;

enum class PadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Other };

// What a game controller does to the game, free of SDL so tests and scripts can drive it: A jumps
// in a race and presses the focused widget elsewhere, B and Back go back, Start pauses a race
// (elsewhere it presses, as on a title screen), the d-pad and the left stick move the focus and
// repeat while held.
class PadInput {
public:
    static constexpr float kStickPush = 0.5f;      // past this the stick counts as a push
    static constexpr float kStickRelease = 0.3f;   // back under this it is let go
    static constexpr double kRepeatDelay = 0.45;   // seconds held before a direction repeats
    static constexpr double kRepeatEvery = 0.12;

    explicit PadInput(World& world) : world_(world) {}

    // `jumpGlyph`: the pad's A button as its maker prints it, for the jump control.
    void ButtonDown(PadButton button, std::string_view jumpGlyph = "A");
    // Any button by its name ("pad x"), before ButtonDown: true when it was the one switch.
    bool NamedButtonDown(std::string_view name);
    void ButtonUp(PadButton button);
    // The left stick, each axis from -1 (left, up) to 1 (right, down) as SDL reports it.
    void Stick(float x, float y, std::string_view jumpGlyph = "A");
    // Repeats a held direction; real seconds, so it works while the game holds.
    void Tick(double realSeconds);
    // A pad went away: nothing stays held.
    void ReleaseAll();

private:
    enum class Held { None, Up, Down, Left, Right };
    void Hold(Held direction);
    static NavCommand CommandFor(Held direction);

    World& world_;
    Held dpad_ = Held::None;
    Held stick_ = Held::None;
    double heldFor_ = 0;
    double nextRepeat_ = 0;
};

} // namespace mk
