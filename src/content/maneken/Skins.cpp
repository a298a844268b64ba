/*
 * Holds the list of skins and, for each, a template that builds its runner. The first call to any
 * accessor builds a single registry, which fills the list, registers the portraits and then makes
 * the templates; later calls read it. A skin's id is its index in the list, and lookup, template
 * and portrait name all rest on that. The templates keep pointers to the list's entries, so the
 * list must stay unchanged once built.
 */
#include "content/maneken/Skins.h"

#include <memory>

#include "content/art/Palette.h"
#include "content/maneken/RunnerTemplate.h"
#include "content/maneken/SkinPortraits.h"
#include "platform/Translation.h"

namespace mk {
namespace {

using palette::Hex;

std::vector<SkinInfo> MakeSkins() {
    using A = Accessory;
    std::vector<SkinInfo> skins;
    auto add = [&](std::string name, int price, bool forSale, ManekenLook look) {
        // Taken before the push, so the first skin gets id 0 and the portrait photoManeken0. A
        // skin inserted in the middle would shift the ids of those after it.
        const int id = static_cast<int>(skins.size());
        skins.push_back({id, std::move(name), price, forSale, SkinPortraitName(id), std::move(look)});
    };
    // The artist's wooden figure everybody starts with.
    add(N_("Woody"), 0, false,
        {.head = Hex(0xEBC49B), .torso = Hex(0xE3B486), .pelvis = Hex(0xD6A574), .upperArm = Hex(0xEBC49B),
         .lowerArm = Hex(0xE8BE93), .hands = Hex(0xEBC49B), .thigh = Hex(0xE3B486), .shin = Hex(0xE8BE93),
         .shoes = Hex(0xC99563), .joints = Hex(0xB47D4E), .outline = Hex(0x5A3A22), .eyes = Hex(0x3A2614),
         .accent = Hex(0xB47D4E), .accent2 = Hex(0x5A3A22)});
    // The skins for sale take ids 1 to 9 in order of rising price. Designated initializers must
    // follow the order of the struct's fields, and a field left out, like Woody's accessories,
    // keeps its default.
    add(N_("Sprinter"), 100, true,
        {.head = Hex(0xF6F2EC), .torso = Hex(0xE63946), .pelvis = Hex(0x1D3557), .upperArm = Hex(0xE63946),
         .lowerArm = Hex(0xF6F2EC), .hands = Hex(0xF6F2EC), .thigh = Hex(0x1D3557), .shin = Hex(0xF6F2EC),
         .shoes = Hex(0xE63946), .joints = Hex(0xD8D2C8), .outline = Hex(0x2B2540), .eyes = Hex(0x2B2540),
         .accent = Hex(0x1D3557), .accent2 = Hex(0xFFFFFF), .accessories = {A::Cap, A::Stripes}});
    add(N_("Ninja"), 200, true,
        {.head = Hex(0x30303C), .torso = Hex(0x30303C), .pelvis = Hex(0x24242E), .upperArm = Hex(0x30303C),
         .lowerArm = Hex(0x30303C), .hands = Hex(0x1E1E26), .thigh = Hex(0x2A2A34), .shin = Hex(0x30303C),
         .shoes = Hex(0x17171D), .joints = Hex(0x4A4A5E), .outline = Hex(0x0E0E14), .eyes = Hex(0x2B2540),
         .accent = Hex(0xD62828), .accent2 = Hex(0xF2D2B0), .accessories = {A::NinjaMask, A::Headband, A::Belt}});
    add(N_("Robo"), 300, true,
        {.head = Hex(0xBAC6D2), .torso = Hex(0x6C8EAD), .pelvis = Hex(0x4F6D8A), .upperArm = Hex(0xBAC6D2),
         .lowerArm = Hex(0x9AA8B6), .hands = Hex(0x6C8EAD), .thigh = Hex(0xBAC6D2), .shin = Hex(0x9AA8B6),
         .shoes = Hex(0x4F6D8A), .joints = Hex(0x5C6670), .outline = Hex(0x27313D), .eyes = Hex(0x1E2A38),
         .accent = Hex(0x4DE1FF), .accent2 = Hex(0xFF5A5A), .accessories = {A::Antenna, A::Backpack}});
    add(N_("Pirate"), 450, true,
        {.head = Hex(0xF1C9A5), .torso = Hex(0xF7F7F2), .pelvis = Hex(0x6B4423), .upperArm = Hex(0xF7F7F2),
         .lowerArm = Hex(0xF1C9A5), .hands = Hex(0xF1C9A5), .thigh = Hex(0x6B4423), .shin = Hex(0xF1C9A5),
         .shoes = Hex(0x2B1B10), .joints = Hex(0xD9A882), .outline = Hex(0x3A2412), .eyes = Hex(0x2B1B10),
         .accent = Hex(0xC1121F), .accent2 = Hex(0x1D2D50), .accessories = {A::Bandana, A::Stripes, A::Belt}});
    add(N_("Astro"), 600, true,
        {.head = Hex(0xF4E9DC), .torso = Hex(0xEDEFF2), .pelvis = Hex(0xD7DBE0), .upperArm = Hex(0xEDEFF2),
         .lowerArm = Hex(0xEDEFF2), .hands = Hex(0xFF8C42), .thigh = Hex(0xEDEFF2), .shin = Hex(0xE3E6EA),
         .shoes = Hex(0xFF8C42), .joints = Hex(0xB7BEC8), .outline = Hex(0x2B3440), .eyes = Hex(0x2B2540),
         .accent = Hex(0xFF8C42), .accent2 = Hex(0x3D7BFF), .accessories = {A::Backpack, A::Helmet, A::Star}});
    add(N_("Wizard"), 800, true,
        {.head = Hex(0xE8D5F5), .torso = Hex(0x5B3A91), .pelvis = Hex(0x4A2F78), .upperArm = Hex(0x5B3A91),
         .lowerArm = Hex(0x5B3A91), .hands = Hex(0xE8D5F5), .thigh = Hex(0x4A2F78), .shin = Hex(0x4A2F78),
         .shoes = Hex(0x2E1B4D), .joints = Hex(0xC3A8E0), .outline = Hex(0x24143D), .eyes = Hex(0x24143D),
         .accent = Hex(0x6A45A8), .accent2 = Hex(0xFFD166), .accessories = {A::WizardHat, A::Star}});
    add(N_("Punk"), 1000, true,
        {.head = Hex(0xEDEDED), .torso = Hex(0x1E1E24), .pelvis = Hex(0xFF3EA5), .upperArm = Hex(0x1E1E24),
         .lowerArm = Hex(0xEDEDED), .hands = Hex(0xEDEDED), .thigh = Hex(0xFF3EA5), .shin = Hex(0x1E1E24),
         .shoes = Hex(0x1E1E24), .joints = Hex(0x8A8A94), .outline = Hex(0x141418), .eyes = Hex(0x141418),
         .accent = Hex(0xFF3EA5), .accent2 = Hex(0x7CFF4F), .accessories = {A::Mohawk, A::Belt}});
    add(N_("Frosty"), 1300, true,
        {.head = Hex(0xD6F0FF), .torso = Hex(0x8FD3FF), .pelvis = Hex(0x5AB4F0), .upperArm = Hex(0x8FD3FF),
         .lowerArm = Hex(0xD6F0FF), .hands = Hex(0xFFFFFF), .thigh = Hex(0x5AB4F0), .shin = Hex(0xD6F0FF),
         .shoes = Hex(0x3C8DD8), .joints = Hex(0xFFFFFF), .outline = Hex(0x1E4E7A), .eyes = Hex(0x1E4E7A),
         .accent = Hex(0xE63946), .accent2 = Hex(0xFFFFFF), .accessories = {A::Scarf, A::Cap}});
    add(N_("Blaze"), 1600, true,
        {.head = Hex(0x8A2323), .torso = Hex(0x5A1414), .pelvis = Hex(0x3D0E0E), .upperArm = Hex(0x8A2323),
         .lowerArm = Hex(0x8A2323), .hands = Hex(0xFF8C1A), .thigh = Hex(0x5A1414), .shin = Hex(0x8A2323),
         .shoes = Hex(0x2A0A0A), .joints = Hex(0xFF8C1A), .outline = Hex(0x1F0505), .eyes = Hex(0x1F0505),
         .accent = Hex(0xFF6B1A), .accent2 = Hex(0xFFD23F), .accessories = {A::FlameHair}});
    // Earned by watching a video, never sold.
    add(N_("Champion"), 0, false,
        {.head = Hex(0xF2C94C), .torso = Hex(0xF2C94C), .pelvis = Hex(0xD4A429), .upperArm = Hex(0xF2C94C),
         .lowerArm = Hex(0xF2C94C), .hands = Hex(0xFFF3C4), .thigh = Hex(0xD4A429), .shin = Hex(0xF2C94C),
         .shoes = Hex(0xB8860B), .joints = Hex(0xFFF3C4), .outline = Hex(0x6B4A00), .eyes = Hex(0x3A2600),
         .accent = Hex(0xC1121F), .accent2 = Hex(0xFFD23F), .accessories = {A::Cape, A::Crown, A::Star}});
    return skins;
}

struct Registry {
    // Declared before the templates: members are built in this order and destroyed in reverse, so
    // the templates' pointers do not outlive the skins.
    std::vector<SkinInfo> skins = MakeSkins();
    std::vector<std::unique_ptr<ObjectTemplate>> templates;

    // What runs in here must not call the Skins accessors: Get is still constructing the registry
    // and would be entered again. The portraits get the list as an argument instead.
    Registry() {
        // The pictures the skins' `photo` names come with the skins.
        RegisterSkinPortraits(skins);
        for (const SkinInfo& skin : skins) {
            // The loop runs by reference, so this is the address of the vector's own entry. Adding
            // a skin later could move the entries and leave the lambda with a dead pointer.
            const SkinInfo* info = &skin;
            templates.push_back(std::make_unique<ObjectTemplate>(
                "maneken" + std::to_string(skin.id), [info](World& world) { return BuildRunner(world, *info); }));
        }
    }
};

Registry& Get() {
    // Built on the first call, and the language makes that happen once even if threads race. The
    // portraits are registered at that same moment.
    static Registry registry;
    return registry;
}

} // namespace

const std::vector<SkinInfo>& Skins::All() { return Get().skins; }

// Ids outside the list give null: with 11 skins, -1 and 11 both do. The sign is tested before the
// cast, which would turn -1 into a huge index.
const SkinInfo* Skins::Find(int id) {
    const auto& all = All();
    return id >= 0 && id < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(id)] : nullptr;
}

// The registry keeps ownership, and the pointer stays valid until the registry is destroyed at
// program exit. Unknown ids give null, as in Find.
const ObjectTemplate* Skins::Template(int id) {
    Registry& r = Get();
    return id >= 0 && id < static_cast<int>(r.templates.size()) ? r.templates[static_cast<std::size_t>(id)].get()
                                                                 : nullptr;
}

// The templates come in id order as plain pointers; the vector is the caller's, the templates are
// not.
std::vector<const ObjectTemplate*> Skins::Templates() {
    std::vector<const ObjectTemplate*> out;
    for (const auto& t : Get().templates) out.push_back(t.get());
    return out;
}

} // namespace mk
