#pragma once
#include <cstdint>
#include <string>

namespace mk {

class Text;

// The saved progress behind MenuManager's properties, and the ownership rules of the shop.
namespace Progress {

// The cached name if set; else the stored one; else a generated "Player <3500..9999>", stored.
const std::string& ReadNamePlayer(std::string& cache);
void WriteNamePlayer(std::string& cache, const std::string& value);

int ReadCurLevel();
// Stores the level and writes the store out at once.
void WriteCurLevel(int value);

int ReadCoins();
void WriteCoins(int value);

// Id 0 is always owned; any other id only when its key holds exactly 1.
bool IsSkinOwned(int id);
bool IsAnimOwned(int id);
// Absent key: id 0 is the active one.
int ActiveSkin();
int ActiveAnim();

} // namespace Progress

// Coin and level arithmetic saturates at the 32-bit range instead of overflowing.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

} // namespace mk
