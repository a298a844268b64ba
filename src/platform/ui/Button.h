#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace mk {

// A clickable widget; handlers call public operations of components.
class Button : public Component {
public:
    bool interactable = true;
    // Drawn as not interactable yet still pressed, so a press can tell why nothing happens.
    bool dimmed = false;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // A press that reached this button: nothing happens unless it is interactable and shown.
    bool Click();
    bool IsBehaviour() const override { return false; }

    bool pressed = false;  // held down, for drawing

    // What keyboard and pad navigation make of it.
    struct FocusRoles {
        bool mainAction = false;   // the panel's main action: the focus starts here
        bool backAction = false;   // what the back key presses (Escape, a phone's back, a pad's B; Start in a race)
        bool jumpControl = false;  // stands for the jump keys: never focused; shown means a race is on
    };
    FocusRoles focus;
};

} // namespace mk
