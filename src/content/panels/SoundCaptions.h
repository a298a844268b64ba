#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

class SoundEffects;

// Shows the race's sound cues as words for a moment (a knock-out, a lap, the last lap, the
// start), for players who play muted or do not hear them; only while captions are asked for.
class SoundCaptions : public Component {
public:
    static constexpr double kShownFor = 1.6;  // seconds of real time

    Ref<GameObject> plate;  // the caption's background, shown with it
    Ref<Text> text;

    void LateUpdate() override;

private:
    Ref<SoundEffects> sounds_;
    int seen_ = -1;
    double hideAt_ = 0;
};

} // namespace mk
