/*
 * Feeds model lists to ParsePlayerModels and compares the names that come back, in order. One
 * table holds accepted and refused lists alike, and one loop runs them both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/PlayerModels.h"

using namespace mk;

namespace {

TEST(PlayerModels, ListsParse) {
    struct Case {
        std::string text;
        std::vector<std::string> names;  // empty: refused
    };
    // Names keep the order of their first mention, and repeats drop out: "rhythm,good,rhythm-0.8"
    // gives the five rhythm models, then good, with no second rhythm-0.8.
    const std::vector<Case> cases = {
        {"good", {"good"}},
        {"good,casual,good", {"good", "casual"}},
        {"all", {"bot", "masher", "perfect", "good", "casual", "rhythm-0.4", "rhythm-0.6", "rhythm-0.8", "rhythm-1.1",
                 "rhythm-1.5"}},
        // A family name picks every model of the family, once.
        {"rhythm,good,rhythm-0.8", {"rhythm-0.4", "rhythm-0.6", "rhythm-0.8", "rhythm-1.1", "rhythm-1.5", "good"}},
        {"rhythm-1.1", {"rhythm-1.1"}},
        {"rhythm-0.5", {}},
        {"", {}},
        {"good,", {}},
        {"Good", {}},
        {"expert", {}},
    };
    for (const Case& c : cases) {
        std::vector<PlayerModel> models;
        std::string error;
        const bool ok = ParsePlayerModels(c.text, models, error);
        EXPECT_EQ(ok, !c.names.empty()) << c.text;
        if (!ok) {
            // The message spells out the accepted words, so a change to the set of models has to
            // change this text and the "all" row.
            EXPECT_NE(error.find("models: bot, masher, perfect, good, casual, rhythm (rhythm-0.4 to rhythm-1.5), or all"), std::string::npos)
                << error;
            continue;
        }
        std::vector<std::string> names;
        for (const PlayerModel& model : models) names.push_back(model.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

} // namespace
