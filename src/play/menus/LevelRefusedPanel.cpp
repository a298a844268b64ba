#include "play/menus/LevelRefusedPanel.h"

#include "platform/MessageText.h"
#include "platform/World.h"

namespace mk {

void LevelRefusedPanel::Start() {
    const std::string fault = World::Get().TakeSceneLoadFault();
    if (fault.empty()) return;
    // A level maker's path and texts can hold anything; the reader's lines are long already.
    if (Text* text = message.get()) text->text = Escaped(fault, 160);
    if (GameObject* dialog = panel.get()) dialog->SetActive(true);
}

void LevelRefusedPanel::CloseLevelRefusedPanel() {
    if (GameObject* dialog = panel.get()) dialog->SetActive(false);
}

} // namespace mk
