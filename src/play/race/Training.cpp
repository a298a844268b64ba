/*
 * Adds one tap per call with a saturating add.
 */
#include "play/race/Training.h"

#include "core/Progress.h"

namespace mk {

void training::AddJump() { countTap = SaturatingAdd(countTap, 1); }

} // namespace mk
