#pragma once
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

class GameObject;
class World;

enum class NavCommand { Up, Down, Left, Right, Next, Previous, Press, Back };

// Keyboard and pad focus over the screen canvases of one world. The focus lands on the widgets
// a pointer press at their centre reaches (so a dialog's veil keeps it inside the dialog) and
// starts on the main action of what is shown; arrows move it to the nearest widget that way,
// Tab in reading order, Press clicks it, Back clicks the topmost back action. The ring shows
// from the first key or pad press until the pointer is used again. In a race Press jumps
// unless the player moved the focus onto a widget first.
class UiFocus : public FrameSystem {
public:
    explicit UiFocus(World& world) : world_(world) {}

    // The ring and its thin outer edge.
    Color ringColor{1, 1, 1, 1};
    Color ringEdge{0.17f, 0.15f, 0.25f, 0.8f};
    static UiFocus& Of(World& world);

    // Shown, interactable buttons and input fields that a press reaches, in drawing order;
    // never the jump control.
    std::vector<GameObject*> Candidates() const;
    // The focused widget; when the old one is gone (hidden, covered, disabled) the main action
    // of what is shown now. Null when nothing can take the focus.
    GameObject* Focused();
    // What the ring is drawn around: the focused widget while the ring shows.
    GameObject* RingTarget();
    bool RingShown() const { return ringShown_; }
    // A race is on: the jump control is reachable and nothing shown offers a main action.
    bool RaceOn() const;

    // True when the command did something (Back: when a back action was there to press).
    bool Command(NavCommand command);
    // Space and a pad's A: a jump in a race, else a press on the focused widget.
    void JumpOrPress();
    // A mouse or touch press: the ring hides until the next key.
    void PointerUsed() { ringShown_ = false; }
    // Scanning for one-switch play: outside a race the ring steps on in reading order every
    // Presentation::scanSeconds of real time.
    void PlatformEvents(double realDeltaSeconds) override;

private:
    GameObject* PickStart(const std::vector<GameObject*>& candidates) const;
    bool Press(GameObject& widget);
    // The ring shows on a widget still there: the player moved onto it during the race.
    bool PickedInRace() const;

    World& world_;
    Ref<GameObject> focused_;
    bool ringShown_ = false;
    double scanned_ = 0;  // real seconds since the ring last stepped
};

} // namespace mk
