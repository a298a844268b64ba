#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// Tells the player why a level did not start: a level file the reader refused sends the game
// back to the menu, whose first frame shows this dialog with the file and its first fault.
// Sits on an object that stays active; the dialog itself starts hidden.
class LevelRefusedPanel : public Component {
public:
    WidgetRef<GameObject> panel{"levelRefusedPanel"};
    WidgetRef<Text> message{"message"};

    void Start() override;
    void CloseLevelRefusedPanel();
};

} // namespace mk
