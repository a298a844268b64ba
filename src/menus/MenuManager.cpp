/*
 * Passes name, level and coin reads and writes on to Progress, with namePlayer handed along as the
 * name's cache.
 */
#include "menus/MenuManager.h"

#include <string>

#include "core/Progress.h"

namespace mk {

const std::string& MenuManager::GetNamePlayer() { return Progress::ReadNamePlayer(namePlayer); }
void MenuManager::SetNamePlayer(const std::string& value) { Progress::WriteNamePlayer(namePlayer, value); }
int MenuManager::GetCurLevel() const { return Progress::ReadCurLevel(); }
void MenuManager::SetCurLevel(int value) { Progress::WriteCurLevel(value); }
int MenuManager::GetCoins() const { return Progress::ReadCoins(); }

void MenuManager::SetCoins(int value) {
    Progress::WriteCoins(value);
    // Without a label the coins are still stored.
    if (text_coins) text_coins->text = std::to_string(value);
}

} // namespace mk
