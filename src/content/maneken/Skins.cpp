#include "content/maneken/Skins.h"

#include <memory>

#include "content/art/Palette.h"
#include "content/maneken/RunnerTemplate.h"
#include "content/maneken/SkinPortraits.h"
#include "platform/Translation.h"

namespace mk {
namespace {

using palette::Hex;

// Body colours in one go: head, torso, pelvis, upper arm, forearm, hands, thigh, shin, shoes,
// joints, outline, pupils, accent, second accent.
ManekenLook Look(std::uint32_t head, std::uint32_t torso, std::uint32_t pelvis, std::uint32_t upperArm,
                 std::uint32_t lowerArm, std::uint32_t hands, std::uint32_t thigh, std::uint32_t shin,
                 std::uint32_t shoes, std::uint32_t joints, std::uint32_t outline, std::uint32_t eyes,
                 std::uint32_t accent, std::uint32_t accent2, std::vector<Accessory> extras) {
    return ManekenLook{Hex(head),  Hex(torso),  Hex(pelvis),  Hex(upperArm), Hex(lowerArm),
                       Hex(hands), Hex(thigh),  Hex(shin),    Hex(shoes),    Hex(joints),
                       Hex(outline), Hex(eyes), Hex(accent),  Hex(accent2),  std::move(extras)};
}

std::vector<SkinInfo> MakeSkins() {
    using A = Accessory;
    std::vector<SkinInfo> skins;
    auto add = [&](std::string name, int price, bool forSale, ManekenLook look) {
        const int id = static_cast<int>(skins.size());
        skins.push_back({id, std::move(name), price, forSale, SkinPortraitName(id), std::move(look)});
    };
    // The artist's wooden figure everybody starts with.
    add(N_("Woody"), 0, false,
        Look(0xEBC49B, 0xE3B486, 0xD6A574, 0xEBC49B, 0xE8BE93, 0xEBC49B, 0xE3B486, 0xE8BE93, 0xC99563, 0xB47D4E,
             0x5A3A22, 0x3A2614, 0xB47D4E, 0x5A3A22, {}));
    add(N_("Sprinter"), 100, true,
        Look(0xF6F2EC, 0xE63946, 0x1D3557, 0xE63946, 0xF6F2EC, 0xF6F2EC, 0x1D3557, 0xF6F2EC, 0xE63946, 0xD8D2C8,
             0x2B2540, 0x2B2540, 0x1D3557, 0xFFFFFF, {A::Cap, A::Stripes}));
    add(N_("Ninja"), 200, true,
        Look(0x30303C, 0x30303C, 0x24242E, 0x30303C, 0x30303C, 0x1E1E26, 0x2A2A34, 0x30303C, 0x17171D, 0x4A4A5E,
             0x0E0E14, 0x2B2540, 0xD62828, 0xF2D2B0, {A::NinjaMask, A::Headband, A::Belt}));
    add(N_("Robo"), 300, true,
        Look(0xBAC6D2, 0x6C8EAD, 0x4F6D8A, 0xBAC6D2, 0x9AA8B6, 0x6C8EAD, 0xBAC6D2, 0x9AA8B6, 0x4F6D8A, 0x5C6670,
             0x27313D, 0x1E2A38, 0x4DE1FF, 0xFF5A5A, {A::Antenna, A::Backpack}));
    add(N_("Pirate"), 450, true,
        Look(0xF1C9A5, 0xF7F7F2, 0x6B4423, 0xF7F7F2, 0xF1C9A5, 0xF1C9A5, 0x6B4423, 0xF1C9A5, 0x2B1B10, 0xD9A882,
             0x3A2412, 0x2B1B10, 0xC1121F, 0x1D2D50, {A::Bandana, A::Stripes, A::Belt}));
    add(N_("Astro"), 600, true,
        Look(0xF4E9DC, 0xEDEFF2, 0xD7DBE0, 0xEDEFF2, 0xEDEFF2, 0xFF8C42, 0xEDEFF2, 0xE3E6EA, 0xFF8C42, 0xB7BEC8,
             0x2B3440, 0x2B2540, 0xFF8C42, 0x3D7BFF, {A::Backpack, A::Helmet, A::Star}));
    add(N_("Wizard"), 800, true,
        Look(0xE8D5F5, 0x5B3A91, 0x4A2F78, 0x5B3A91, 0x5B3A91, 0xE8D5F5, 0x4A2F78, 0x4A2F78, 0x2E1B4D, 0xC3A8E0,
             0x24143D, 0x24143D, 0x6A45A8, 0xFFD166, {A::WizardHat, A::Star}));
    add(N_("Punk"), 1000, true,
        Look(0xEDEDED, 0x1E1E24, 0xFF3EA5, 0x1E1E24, 0xEDEDED, 0xEDEDED, 0xFF3EA5, 0x1E1E24, 0x1E1E24, 0x8A8A94,
             0x141418, 0x141418, 0xFF3EA5, 0x7CFF4F, {A::Mohawk, A::Belt}));
    add(N_("Frosty"), 1300, true,
        Look(0xD6F0FF, 0x8FD3FF, 0x5AB4F0, 0x8FD3FF, 0xD6F0FF, 0xFFFFFF, 0x5AB4F0, 0xD6F0FF, 0x3C8DD8, 0xFFFFFF,
             0x1E4E7A, 0x1E4E7A, 0xE63946, 0xFFFFFF, {A::Scarf, A::Cap}));
    add(N_("Blaze"), 1600, true,
        Look(0x8A2323, 0x5A1414, 0x3D0E0E, 0x8A2323, 0x8A2323, 0xFF8C1A, 0x5A1414, 0x8A2323, 0x2A0A0A, 0xFF8C1A,
             0x1F0505, 0x1F0505, 0xFF6B1A, 0xFFD23F, {A::FlameHair}));
    // Earned by watching a video, never sold.
    add(N_("Champion"), 0, false,
        Look(0xF2C94C, 0xF2C94C, 0xD4A429, 0xF2C94C, 0xF2C94C, 0xFFF3C4, 0xD4A429, 0xF2C94C, 0xB8860B, 0xFFF3C4,
             0x6B4A00, 0x3A2600, 0xC1121F, 0xFFD23F, {A::Cape, A::Crown, A::Star}));
    return skins;
}

struct Registry {
    std::vector<SkinInfo> skins = MakeSkins();
    std::vector<std::unique_ptr<ObjectTemplate>> templates;

    Registry() {
        // The pictures the skins' `photo` names come with the skins.
        RegisterSkinPortraits(skins);
        for (const SkinInfo& skin : skins) {
            const SkinInfo* info = &skin;
            templates.push_back(std::make_unique<ObjectTemplate>(
                "maneken" + std::to_string(skin.id), [info](World& world) { return BuildRunner(world, *info); }));
        }
    }
};

Registry& Get() {
    static Registry registry;
    return registry;
}

} // namespace

const std::vector<SkinInfo>& Skins::All() { return Get().skins; }

const SkinInfo* Skins::Find(int id) {
    const auto& all = All();
    return id >= 0 && id < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(id)] : nullptr;
}

const ObjectTemplate* Skins::Template(int id) {
    Registry& r = Get();
    return id >= 0 && id < static_cast<int>(r.templates.size()) ? r.templates[static_cast<std::size_t>(id)].get()
                                                                 : nullptr;
}

std::vector<const ObjectTemplate*> Skins::Templates() {
    std::vector<const ObjectTemplate*> out;
    for (const auto& t : Get().templates) out.push_back(t.get());
    return out;
}

} // namespace mk
