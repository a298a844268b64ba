#include "platform/ui/Button.h"

#include "platform/GameObject.h"

namespace mk {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Copy: a handler may rebind the button or destroy it.
    auto handlers = onClick;
    Ref<Button> self(this);
    for (auto& handler : handlers) {
        if (!self) break;
        if (handler) handler();
    }
    return true;
}

} // namespace mk
