#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// How the simulated player taps the jump button. Every model acts through the player's own
// jump input, as a person at the screen does; none of them steers the runner itself.
struct PlayerModel {
    std::string name;
    // Several models that differ only in one value share a family name ("rhythm"), which
    // picks them all on a command line.
    std::string family;
    // Taps when the decision the runner takes at a bot jump point, as every racing runner
    // does, says a bot would jump there: the player plays exactly like a bot.
    bool followsBotDecision = false;
    // Taps at every bot jump point whose jump the runner can make when its feet enter it (a
    // jump from the ground or a wall, a second jump in the air, letting go of a bar or a
    // swing), after a reaction time, unless the jump is missed.
    bool jumpsAtPoints = false;
    float reactionMin = 0;     // seconds
    float reactionMax = 0;
    float missChance = 0;      // 0..1: a needed jump not made
    // Mean seconds between taps at random moments, whatever the runner is doing; 0: none.
    float strayTapEvery = 0;
    // Seconds between taps of a steady beat, from a moment of the first beat drawn per race;
    // 0: none.
    float beatEvery = 0;
};

// bot, masher, perfect, good, casual, then the rhythm family (one model per beat), in this order.
const std::vector<PlayerModel>& PlayerModels();
// Null for a name no model has.
const PlayerModel* FindPlayerModel(std::string_view name);
const PlayerModel& BotPlayer();

// "good,casual", "rhythm" (the whole family) or "all": the models in the order given (each
// once). False with `error` set for an empty list or an unknown name.
bool ParsePlayerModels(const std::string& text, std::vector<PlayerModel>& models, std::string& error);

} // namespace mk
