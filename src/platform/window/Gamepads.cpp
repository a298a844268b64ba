/*
 * Turns SDL's controller events into calls on one PadInput and keeps the open pads in a map keyed
 * by joystick instance id. An added event opens a pad and a removed event closes it; button and
 * stick events act only when their id is in that map. Events enter through Handle, called either
 * by a window's loop or by PlatformEvents, which drains the controller range of SDL's queue and
 * then ticks PadInput. Open hands the system to the world, so the pointer it returns is not the
 * caller's to delete.
 */
#include "platform/window/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/window/PadInput.h"

namespace mk {
namespace {

PadButton ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        // Shoulders, stick clicks and the like end here. PadInput gives Other no meaning, but by
        // then the button's SDL name has already been offered to NamedButtonDown.
        default: return PadButton::Other;
    }
}

// The bottom face button as printed on the pad.
const char* JumpGlyphOf(SDL_GameController* pad) {
    switch (SDL_GameControllerGetType(pad)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return "\xE2\x9C\x95";  // ✕
        default: return "A";
    }
}

// The lowest Sint16, -32768, gives about -1.00003, slightly past -1; PadInput only compares with
// thresholds, so the excess does no harm.
float AxisValue(Sint16 v) { return static_cast<float>(v) / 32767.f; }

} // namespace

struct Gamepads::Impl {
    World& world;
    PadInput input;
    // Owned handles, closed either in Remove or in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> pads;

    explicit Impl(World& w) : world(w), input(w) {}
    ~Impl() {
        // Pads are closed while their subsystem still runs; quitting it first would leave these
        // handles dangling.
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        pads.clear();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last SDL user out
    }

    void Add(int deviceIndex) {
        // An added event carries a device index, which shifts as pads come and go, while later
        // events carry the instance id, so it is converted once here.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // SDL counts opens of the same pad. Opening a known one again would need a second close,
        // and Remove does just one.
        if (id < 0 || pads.count(id)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Error(std::string("cannot open a game controller: ") + SDL_GetError());
            return;
        }
        pads[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
    }
    void Remove(SDL_JoystickID id) {
        auto it = pads.find(id);
        if (it == pads.end()) return;
        const char* name = SDL_GameControllerName(it->second);
        Log::Info(std::string("game controller disconnected: ") + (name ? name : "unnamed"));
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        // The pulled pad will send no button-up, so a direction it held would go on repeating.
        // Held state is shared by the pads, so this lets go for all of them.
        input.ReleaseAll();
    }
    SDL_GameController* Pad(SDL_JoystickID id) const {
        auto it = pads.find(id);
        return it == pads.end() ? nullptr : it->second;
    }
};

Gamepads* Gamepads::Open(World& world) {
    // One system per world. A second call must not start the subsystem again, since its start
    // count is lowered once, in the destructor.
    if (auto* existing = world.FindSystem<Gamepads>()) return existing;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("game controllers unavailable: ") + SDL_GetError());
        return nullptr;
    }
    auto* pads = new Gamepads(std::make_unique<Impl>(world));
    world.AddSystem(std::unique_ptr<FrameSystem>(pads));
    // Pads already plugged in arrive as "added" events too.
    return pads;
}

Gamepads::Gamepads(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Gamepads::~Gamepads() = default;

int Gamepads::Count() const { return static_cast<int>(impl_->pads.size()); }

void Gamepads::Rumble(float strength, double seconds) {
    // The clamp keeps the product within Uint16: 0.5 gives 32767.5, rounded to 32768. Time is
    // capped at two seconds, so 5 becomes 2000 ms.
    const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.f, 1.f) * 0xFFFF));
    const auto ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0, 2.0) * 1000));
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerRumble(pad, level, level, ms);
}

bool Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: impl_->Add(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: impl_->Remove(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (SDL_GameController* pad = impl_->Pad(e.cbutton.which)) {
                const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
                // The name is asked first, and a press claimed there skips ButtonDown, so one
                // press never acts twice. SDL calls the A button "a", which is asked as "pad a".
                if (!impl_->input.NamedButtonDown(std::string("pad ") + (name ? name : "?")))
                    impl_->input.ButtonDown(ButtonOf(e.cbutton.button), JumpGlyphOf(pad));
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
            if (impl_->Pad(e.cbutton.which)) impl_->input.ButtonUp(ButtonOf(e.cbutton.button));
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // An event reports one axis, but Stick needs the pair to tell which leads, so both are
            // read from the pad's present state.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                if (SDL_GameController* pad = impl_->Pad(e.caxis.which))
                    impl_->input.Stick(AxisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                       AxisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)),
                                       JumpGlyphOf(pad));
            }
            return true;
        default:
            // Raw joystick events: the controller events above carry what the game uses.
            return e.type >= SDL_JOYAXISMOTION && e.type < SDL_FINGERDOWN;
    }
}

void Gamepads::PlatformEvents(double realDeltaSeconds) {
    // SDL_PeepEvents does not gather new input by itself, so without this call the queue could
    // stay empty.
    SDL_PumpEvents();
    SDL_Event events[16];
    for (;;) {
        // Only the joystick and controller range is taken; keyboard, window and quit events stay
        // queued. Forty waiting events come as 16, 16 and 8, and the next call's 0 ends the loop.
        const int n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) Handle(events[i]);
    }
    // Ticking after the events lets a release in this batch stop a repeat before it fires.
    impl_->input.Tick(realDeltaSeconds);
}

} // namespace mk
