/*
 * Holds the fixed table of simulated players and looks them up by name, singly or from a
 * comma-separated list. The table is built once and shared; parsing hands out copies of its
 * entries, while lookup returns pointers into it.
 */
#include "assembly/PlayerModels.h"

namespace mk {
namespace {

std::vector<PlayerModel> MakeModels() {
    std::vector<PlayerModel> models;
    PlayerModel bot;
    bot.name = "bot";
    bot.followsBotDecision = true;
    models.push_back(bot);

    PlayerModel masher;
    masher.name = "masher";
    masher.strayTapEvery = 0.25f;  // four taps a second on average, in bursts and pauses
    models.push_back(masher);

    PlayerModel perfect;
    perfect.name = "perfect";
    perfect.jumpsAtPoints = true;
    models.push_back(perfect);

    // Starts as a copy of perfect, so it keeps jumping at points and adds only delay and misses.
    PlayerModel good = perfect;
    good.name = "good";
    good.reactionMin = 0.15f;
    good.reactionMax = 0.35f;
    good.missChance = 0.05f;
    models.push_back(good);

    PlayerModel casual = perfect;
    casual.name = "casual";
    casual.reactionMin = 0.25f;
    casual.reactionMax = 0.6f;
    casual.missChance = 0.2f;
    casual.strayTapEvery = 3;
    models.push_back(casual);
    return models;
}

} // namespace

const std::vector<PlayerModel>& PlayerModels() {
    // Built on first use and never changed, so pointers from FindPlayerModel stay valid until
    // program exit.
    static const std::vector<PlayerModel> models = MakeModels();
    return models;
}

const PlayerModel* FindPlayerModel(std::string_view name) {
    for (const PlayerModel& m : PlayerModels())
        if (m.name == name) return &m;
    return nullptr;
}

// Relies on the bot being the first model pushed in MakeModels.
const PlayerModel& BotPlayer() { return PlayerModels().front(); }

bool ParsePlayerModels(const std::string& text, std::vector<PlayerModel>& models, std::string& error) {
    // On failure the list keeps the models parsed before the bad name, so callers should check the
    // result first.
    models.clear();
    if (text == "all") {
        models = PlayerModels();
        return true;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // For "good,casual" the first comma is at 4, giving "good"; the next pass starts at 5 and
        // takes the rest. A trailing comma leaves an empty name, which is refused, and "all"
        // counts only as the entire text.
        const std::string name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const PlayerModel* model = FindPlayerModel(name);
        if (!model) {
            std::string known;
            for (const PlayerModel& m : PlayerModels()) known += (known.empty() ? "" : ", ") + m.name;
            error = (name.empty() ? std::string("an empty player model") : "no player model \"" + name + "\"") +
                    " (models: " + known + ", or all)";
            return false;
        }
        bool listed = false;
        for (const PlayerModel& m : models) listed = listed || m.name == model->name;
        if (!listed) models.push_back(*model);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

} // namespace mk
