/*
 * Swaps badge and icon each frame by the last input device, touching a widget only when its state
 * or text differs.
 */
#include "content/ui/UiPadGlyph.h"

#include "platform/Input.h"

namespace mk {

void UiPadGlyph::Update() {
    const bool pad = Input::LastDevice() == InputDevice::Pad;
    if (GameObject* b = badge.get(); b && b->activeSelf() != pad) b->SetActive(pad);
    if (GameObject* i = icon.get(); i && i->activeSelf() == pad) i->SetActive(!pad);
    if (Text* t = glyph.get(); t && pad && t->text != Input::PadJumpGlyph()) t->text = Input::PadJumpGlyph();
}

} // namespace mk
