/*
 * Holds the fixed table of simulated players and finds models in it by name, by family or from a
 * comma-separated list. The table is built once, on first use, and each lookup reads that same
 * copy. Its order matters: the bot has to come first, and models of one family have to stand side
 * by side.
 */
#include "assembly/PlayerModels.h"

#include <cstdio>

namespace mk {
namespace {

// The beats a player finds on a level, in seconds: from quick double taps to one tap per
// jump's flight. Each is a model of its own, so a level shows which beat wins it.
constexpr float kBeats[] = {0.4f, 0.6f, 0.8f, 1.1f, 1.5f};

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

    // Copying perfect carries jumpsAtPoints over, so this model answers the same jump points and
    // differs only in delay and misses.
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

    for (const float beat : kBeats) {
        PlayerModel rhythm;
        char name[32];
        // One decimal keeps the present beats apart; beats of 0.80 and 0.84 would both be named
        // rhythm-0.8, and a lookup by name would find only the first.
        std::snprintf(name, sizeof name, "rhythm-%.1f", static_cast<double>(beat));
        rhythm.name = name;
        rhythm.family = "rhythm";
        rhythm.beatEvery = beat;
        models.push_back(rhythm);
    }
    return models;
}

} // namespace

const std::vector<PlayerModel>& PlayerModels() {
    // Const and never rebuilt, so pointers from FindPlayerModel and the reference from BotPlayer
    // stay valid while the program runs.
    static const std::vector<PlayerModel> models = MakeModels();
    return models;
}

const PlayerModel* FindPlayerModel(std::string_view name) {
    for (const PlayerModel& m : PlayerModels())
        if (m.name == name) return &m;
    return nullptr;
}

const PlayerModel& BotPlayer() { return PlayerModels().front(); }

bool ParsePlayerModels(const std::string& text, std::vector<PlayerModel>& models, std::string& error) {
    models.clear();
    if (text == "all") {
        models = PlayerModels();
        return true;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // Spaces are not trimmed, so "good, casual" fails on " casual"; a trailing comma leaves an
        // empty last name, which fails too.
        const std::string name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        std::vector<const PlayerModel*> named;
        for (const PlayerModel& m : PlayerModels())
            if (!name.empty() && (m.name == name || m.family == name)) named.push_back(&m);
        if (named.empty()) {
            // A family once, with the first and last of its models.
            std::string known;
            const std::vector<PlayerModel>& all = PlayerModels();
            for (std::size_t i = 0; i < all.size(); ++i) {
                const PlayerModel& m = all[i];
                // Later members of a family are skipped, so the list ends in "rhythm (rhythm-0.4
                // to rhythm-1.5)".
                if (!m.family.empty() && i > 0 && all[i - 1].family == m.family) continue;
                std::size_t last = i;
                while (!m.family.empty() && last + 1 < all.size() && all[last + 1].family == m.family) ++last;
                known += (known.empty() ? "" : ", ") +
                         (m.family.empty() ? m.name : m.family + " (" + m.name + " to " + all[last].name + ")");
            }
            error = (name.empty() ? std::string("an empty player model") : "no player model \"" + name + "\"") +
                    " (models: " + known + ", or all)";
            return false;
        }
        for (const PlayerModel* model : named) {
            bool listed = false;
            for (const PlayerModel& m : models) listed = listed || m.name == model->name;
            // For "rhythm-0.8,rhythm" the 0.8 beat stays first and the family adds its other four.
            if (!listed) models.push_back(*model);
        }
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

} // namespace mk
