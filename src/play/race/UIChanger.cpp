#include "play/race/UIChanger.h"

#include "platform/Scene.h"

namespace mk {

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}
} // namespace

void UIChanger::Start() {
    const bool menu = SceneManager::GetActiveScene().buildIndex == 0;
    Show(UIMenu, menu);
    Show(panelMoney, menu);
    Show(UILevel, !menu);
}

} // namespace mk
