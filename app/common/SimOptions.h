#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assembly/PlayerModels.h"

namespace mk {

// The command line of `maneken-sim`.
struct SimOptions {
    std::string levelsDir;    // --levels DIR: the level set (default: the shipped one)
    int levelNumber = 0;      // --level N: only level N of the set (1-based); 0: every level
    std::string levelFile;    // --level FILE: only this file
    int races = 1;            // --races K: races per level
    std::uint64_t seed = 1;   // --seed S: race i of a level uses seed S + i
    // --player MODEL[,MODEL...]|all: who plays the player's runner; each model races every seed
    std::vector<PlayerModel> players = {BotPlayer()};
    int jobs = 1;             // --jobs N: races run at once, on as many threads
    bool json = false;        // --json: one JSON document on standard output
    std::vector<std::string> verify;  // --verify FILE...: replays to run again and check
    bool help = false;
    bool version = false;     // --version
};

struct ParsedSimOptions {
    SimOptions options;
    std::string error;  // non-empty: the command line is wrong
};

ParsedSimOptions ParseSimOptions(int argc, char** argv);
std::string SimUsage();

} // namespace mk
