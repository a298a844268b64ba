#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelFile.h"
#include "platform/Words.h"

namespace mk {

// A level's title and hints are the level maker's English, translated through a catalog domain
// of their own (data/locale/levels/, made by tools/levels/level_texts.py); a text no catalog
// has reads as the file says it.
inline constexpr std::string_view kLevelTextDomain = "levels";

Words LevelText(std::string_view english);

// The level's title, or its file name as words where it has none ("03-wall-jump.tmj" reads
// "Wall Jump").
std::string ShownTitle(const LevelData& level);

// Every text of the level a player may read: its title, then its training hints.
std::vector<std::string> ShownTexts(const LevelData& level);

} // namespace mk
