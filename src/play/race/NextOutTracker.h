#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

class LevelManager;
class Movement;

// Tells the race's readouts who the knock-out rule takes next (for a warning over that runner)
// and who went out last (for a short banner). Works in a level scene or on a kept object; with
// no race manager around it shows nobody.
class NextOutTracker : public Component {
public:
    Ref<LevelManager> levelManager;  // searched again while missing

    // The runner the knock-out rule takes next, or none.
    Ref<Movement> nextOut;
    // The runner that went out last in this race (its name as shown), and the game time it happened.
    std::string knockedOutName;
    double knockedOutTime = -1;  // below 0: nobody yet
    // Every knock-out seen, across races; others compare it to notice a new one.
    int knockOuts = 0;

    void OnEnable() override;
    void OnDisable() override;
    // The ranking may run after this tracker hears "Finish"; the frame's end sees its outcome.
    void LateUpdate() override;

    // Handler of "Finish"; also callable at any time.
    void Refresh();
    bool IsNextOut(const Movement& runner) const { return nextOut.get() == &runner; }

private:
    Ref<LevelManager> seenManager_;
    std::vector<Ref<Movement>> out_;  // knocked-out runners already counted
};

} // namespace mk
