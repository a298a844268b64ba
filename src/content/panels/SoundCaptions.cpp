#include "content/panels/SoundCaptions.h"

#include "content/audio/SoundEffects.h"
#include "platform/Presentation.h"
#include "platform/Time.h"
#include "platform/Translation.h"
#include "platform/World.h"

namespace mk {

namespace {
// The words of a cue worth showing; empty for the rest (buttons, jumps, coins).
Words CaptionOf(const SoundEffects::Cue& cue) {
    switch (cue.sound) {
        case Sound::KnockOut: return Tr("♪ Knock-out!");
        case Sound::Lap: return cue.lapsLeft == 1 ? Tr("♪ Last lap!") : Tr("♪ Lap!");
        case Sound::Start: return Tr("♪ Go!");
        default: return {};
    }
}
} // namespace

void SoundCaptions::LateUpdate() {
    GameObject* shown = plate.get();
    if (!shown) return;
    SoundEffects* sounds = sounds_.get();
    if (!sounds) sounds_ = sounds = FindObjectOfType<SoundEffects>();
    if (!sounds) return;
    const SoundEffects::Cue& cue = sounds->LastCue();
    const double now = Time::Get().unscaledTime;
    // What played before this caption came up is not news.
    if (seen_ < 0) seen_ = cue.serial;
    if (cue.serial != seen_) {
        seen_ = cue.serial;
        const Words words = CaptionOf(cue);
        if (!words.empty() && Presentation::Of(gameObject().world()).soundCaptions) {
            if (Text* t = text.get()) t->text = words;
            hideAt_ = now + kShownFor;
        }
    }
    const bool show = now < hideAt_;
    if (shown->activeSelf() != show) shown->SetActive(show);
}

} // namespace mk
