/*
 * Presses pass through two lists in the current World's state: QueueButtonDown fills one, and
 * BeginFrame turns it into this frame's presses, dropping the old ones.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/World.h"

namespace mk {

bool Input::GetButtonDown(std::string_view button) {
    const auto& down = World::Get().InputState().down;
    return std::find(down.begin(), down.end(), button) != down.end();
}

void Input::QueueButtonDown(std::string_view button) {
    World::Get().InputState().queued.emplace_back(button);
}

InputDevice Input::LastDevice() { return World::Get().InputState().lastDevice; }
const std::string& Input::PadJumpGlyph() { return World::Get().InputState().padJumpGlyph; }

void Input::State::BeginFrame() {
    down = std::move(queued);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    queued.clear();
}

} // namespace mk
