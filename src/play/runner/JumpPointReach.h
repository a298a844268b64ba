#pragma once

namespace mk {

class CharacterController2D;
class JumpBot;

// A runner in the controller's state can make the jump that `point` stands for: from the
// ground or a wall, a second one in the air, or letting go of a bar or a swing. Bots decide
// on it, and the simulator's player models watch it.
bool CanJumpAt(const JumpBot& point, const CharacterController2D& controller);

} // namespace mk
