/*
 * Sets each listed object that resolves to one active state on enable.
 */
#include "content/ui/UiShowAlong.h"

namespace mk {

void UiShowAlong::OnEnable() {
    for (const Ref<GameObject>& ref : targets)
        if (GameObject* o = ref.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

} // namespace mk
