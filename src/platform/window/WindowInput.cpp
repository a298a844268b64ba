#include "platform/window/WindowInput.h"

#include "platform/AdsSystem.h"
#include "platform/World.h"
#include "platform/render/Letterbox.h"
#include "platform/ui/UiPointer.h"

namespace mk {

WindowAction WindowInput::KeyDown(WindowKey key, bool repeat, bool ctrl) {
    UiPointer& ui = UiPointer::Of(world_);
    ui.CheckWidgets();
    const bool typing = ui.Focused() != nullptr;
    const AdsSystem* ads = world_.FindSystem<AdsSystem>();
    const bool video = ads && ads->Video().showing;
    switch (key) {
        case WindowKey::Space:
        case WindowKey::W:
        case WindowKey::Up:
            // One press per key stroke; a field being typed in keeps its letters.
            if (!repeat && !typing && !video) world_.InputState().queued.emplace_back("Jump");
            return WindowAction::None;
        case WindowKey::Escape:
        case WindowKey::Back:
            if (repeat || video) return WindowAction::None;
            if (typing) {
                ui.Focus(nullptr);
                return WindowAction::None;
            }
            world_.InputState().queued.emplace_back("Cancel");
            return WindowAction::Escape;
        case WindowKey::F11: return repeat ? WindowAction::None : WindowAction::ToggleFullscreen;
        case WindowKey::F12: return repeat ? WindowAction::None : WindowAction::Screenshot;
        case WindowKey::Backspace:
            if (typing) ui.Backspace();
            return WindowAction::None;
        case WindowKey::Return:
            if (typing && !repeat) ui.Focus(nullptr);
            return WindowAction::None;
        case WindowKey::V: return typing && ctrl ? WindowAction::Paste : WindowAction::None;
        case WindowKey::Other: return WindowAction::None;
    }
    return WindowAction::None;
}

void WindowInput::SetFocused(bool focused) {
    focused_ = focused;
    if (!focused) UiPointer::Of(world_).PointerCancel();
}

Vector2 WindowInput::ToReference(float windowX, float windowY, int windowWidth, int windowHeight, int outputWidth,
                                 int outputHeight) {
    const float sx = windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1.f;
    const float sy = windowHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(windowHeight) : 1.f;
    return Letterbox::For(outputWidth, outputHeight).ToReference(windowX * sx, windowY * sy);
}

} // namespace mk
