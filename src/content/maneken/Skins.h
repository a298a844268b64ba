#pragma once
#include <string>
#include <vector>

#include "content/maneken/ManekenLook.h"
#include "platform/ObjectTemplate.h"

namespace mk {

// One character of the roster: its look, its place in the shop and its runner template.
struct SkinInfo {
    int id = 0;
    std::string name;    // shown in the shop
    int price = 0;       // coins; 0 for the free skin and the reward skin
    bool forSale = true; // false: the free one is owned from the start, the reward one is earned
    std::string photo;   // sprite of the shop cell: the character's portrait
    ManekenLook look;
};

class Skins {
public:
    static constexpr int kFreeSkin = 0;
    static constexpr int kRewardSkin = 10;

    // Ids 0..10 in order: 0 free, 1..9 sold at rising prices, 10 the rewarded-video skin.
    static const std::vector<SkinInfo>& All();
    static int Count() { return static_cast<int>(All().size()); }
    // Null for an id outside 0..Count()-1.
    static const SkinInfo* Find(int id);
    // The runner template of a skin, or null; built once and kept for the whole run.
    static const ObjectTemplate* Template(int id);
    // Every template by id, as the roster's `manekens` takes them.
    static std::vector<const ObjectTemplate*> Templates();
};

} // namespace mk
