#include "play/menus/BackButton.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"

namespace mk {

bool BackButton::PressTopmost() {
    // Panels are built in stacking order, and a search returns them in that order.
    const auto shown = FindObjectsOfType<BackButton>();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Button* button = (*it)->gameObject().GetComponent<Button>();
        if (button && button->Click()) return true;
    }
    return false;
}

} // namespace mk
