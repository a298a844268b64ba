/*
 * Tells what a pressed switch stands for and passes rumbles on to the gamepads and, in a browser,
 * to the phone's vibration. Both read the public settings fields at each call, so a changed
 * setting counts from the next press or rumble.
 */
#include "platform/Presentation.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/window/Gamepads.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// A phone's vibration; desktops' browsers ignore it, and node (the simulator) has no navigator.
EM_JS(void, mk_vibrate, (int ms), {
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(ms);
});
EM_JS(int, mk_prefers_reduced_motion, (), {
    return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
#endif

namespace mk {

Presentation& Presentation::Of(World& world) { return world.System<Presentation>(); }

bool Presentation::SystemPrefersReducedMotion() {
#ifdef __EMSCRIPTEN__
    return mk_prefers_reduced_motion() != 0;
#else
    return false;
#endif
}

Presentation::SwitchUse Presentation::TakeSwitch(std::string_view name) {
    if (name.empty()) return SwitchUse::None;
    if (listeningForSwitch) {
        // Listening ends with the first named press. It is checked before jumpSwitch, so pressing
        // the present jump switch while binding is heard and does not jump.
        listeningForSwitch = false;
        heardSwitch.assign(name);
        return SwitchUse::Heard;
    }
    return !jumpSwitch.empty() && name == jumpSwitch ? SwitchUse::Jump : SwitchUse::None;
}

void Presentation::RequestRumble(float intensity, double seconds) {
    // Checked first because std::clamp passes a NaN through.
    if (!std::isfinite(intensity) || !std::isfinite(seconds) || seconds <= 0) return;
    const float strength = std::clamp(intensity, 0.f, 1.f) * std::clamp(rumbleStrength, 0.f, 1.f);
    if (strength <= 0) return;
    seconds = std::min(seconds, 2.0);
    rumble_ = {strength, seconds, rumble_.serial + 1};
    if (Gamepads* pads = world_.FindSystem<Gamepads>()) pads->Rumble(strength, seconds);
#ifdef __EMSCRIPTEN__
    // Phones vibrate on or off: a weak rumble is a shorter buzz.
    const int ms = static_cast<int>(std::lround(seconds * 1000 * strength));
    // For example, intensity 1 at rumbleStrength 0.75 for 0.2 seconds gives a buzz of 150 ms.
    mk_vibrate(ms);
#endif
}

} // namespace mk
