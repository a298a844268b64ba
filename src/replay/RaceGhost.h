#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Words.h"
#include "platform/Ref.h"

namespace mk {

class GhostRunner;
class Text;
class LevelManager;
class Movement;
class SettingsController;

// Races the best won run of a level (kept in the replays folder) against the player as a
// ghost, each time the level is raced again, and tells at each of the player's lap lines how
// far ahead or behind it the player is. Kept beside the recorder; the race never hears of it.
class RaceGhost : public Component {
public:
    std::string folder;  // the replays folder
    // The level's readout the splits and notes go to, found by this name.
    static constexpr const char* kNoteName = "textGhostSplit";
    static constexpr float kSplitSeconds = 2.5f;
    static constexpr float kOlderNoteSeconds = 4;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnLoadLevel();
    void OnStartGame();

    GhostRunner* Ghost() const { return ghost_.get(); }
    // The last split: the player's time at a lap line less the ghost's, in seconds, and the
    // crossing it was taken at (0: none yet this race).
    double LastSplit() const { return split_; }
    std::size_t SplitCrossing() const { return crossings_; }

private:
    std::int64_t Frame() const;
    void TakeSplit(std::int64_t raceFrame);
    void ShowNote(const Words& text, const Color& color, float seconds);

    Ref<GhostRunner> ghost_;
    Ref<LevelManager> manager_;
    Ref<Movement> player_;
    Ref<SettingsController> settings_;  // kept, looked up again only while missing
    long long base_ = 0;
    std::int64_t startAt_ = -1;
    std::int32_t laps_ = 0;
    std::size_t crossings_ = 0;
    double split_ = 0;
    Ref<Text> note_;
    float noteLeft_ = 0;  // game seconds the note stays
    // A note said before the readouts were shown, said again once they are.
    struct Note {
        Words text;
        Color color;
        float seconds = 0;
    };
    Note pending_;
    bool pendingNote_ = false;
};

} // namespace mk
