#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

// Shows `badge` with the pad's button in `glyph` instead of `icon` while a game controller was
// the last thing the player used, so an on-screen control names the button that does it.
class UiPadGlyph : public Component {
public:
    Ref<GameObject> badge;
    Ref<Text> glyph;
    Ref<GameObject> icon;

    void Update() override;
};

} // namespace mk
