#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

// The menu side of the interface, one per scene (main menu and level scenes alike).
class MenuManager : public Component {
public:
    Ref<Text> text_coins;
    std::string namePlayer;  // cache of NamePlayer

    // Progress properties, backed by the preference store.
    const std::string& GetNamePlayer();
    void SetNamePlayer(const std::string& value);
    int GetCurLevel() const;
    void SetCurLevel(int value);  // writes the store out at once
    int GetCoins() const;
    void SetCoins(int value);     // also refreshes text_coins
};

} // namespace mk
