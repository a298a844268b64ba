/*
 * Holds the fixed set of level palettes and looks them up by name. MakeThemes fills in the first
 * theme completely and builds the others as copies of it with their own colours written over. All
 * keeps the finished list for the whole run, and Find and Default hand out pointers and references
 * into it, so callers share the same themes and don't own them.
 */
#include "content/art/Themes.h"

#include "content/art/Palette.h"

namespace mk {
namespace {

using palette::Hex;

// The first theme pushed is the one Default returns, so meadow has to stay in front. The others
// can change places freely, since they are found by name.
std::vector<Theme> MakeThemes() {
    std::vector<Theme> themes;
    Theme meadow;
    meadow.name = "meadow";
    // Hex splits the number into channels of 0 to 1: 0x4FA8F5 is 79, 168 and 245 out of 255, about
    // 0.31, 0.66 and 0.96, with alpha 1 unless a second argument is given.
    meadow.skyTop = Hex(0x4FA8F5);
    meadow.skyBottom = Hex(0xBFE8FF);
    meadow.sun = Hex(0xFFF2A8);
    // The three hill layers darken from far to near, here and in the other themes except beach.
    meadow.farHills = Hex(0xA9D8C8);
    meadow.midHills = Hex(0x86C98A);
    meadow.nearHills = Hex(0x5FB567);
    meadow.cloud = Hex(0xFFFFFF, 0.92f);
    // Ground, grass and walls follow one scheme in each theme: the top colour is the lightest, the
    // bottom darker and the line darkest.
    meadow.earthTop = Hex(0xB7784A);
    meadow.earthBottom = Hex(0x7A4A2E);
    meadow.earthLine = Hex(0x4E2E1C);
    meadow.pebble = Hex(0x5E3821, 0.45f);
    meadow.grassTop = Hex(0x8EE05A);
    meadow.grassBottom = Hex(0x4DB03B);
    meadow.grassLine = Hex(0x2F7A28);
    meadow.wallTop = Hex(0xA9B4C2);
    meadow.wallBottom = Hex(0x7C8898);
    meadow.wallLine = Hex(0x4A5463);
    meadow.water = Hex(0x3AA6E8);
    meadow.hill = Hex(0xFFB03B);
    meadow.hillStripe = Hex(0xFFD56B);
    meadow.dust = Hex(0xEADCC4, 0.85f);
    // The same green as grassBottom, so bushes match the turf; change the two together to keep
    // that.
    meadow.foliage = Hex(0x4DB03B);
    meadow.decoration = "bush";
    // Pushed as a copy and not moved, because meadow is still the base the themes below start
    // from.
    themes.push_back(meadow);

    // Starting from meadow means that a field left out here silently keeps meadow's value. For
    // desert these are the cloud colour and night = false. A field added to Theme later needs a
    // value in meadow at least, and the rest then inherit it.
    Theme desert = meadow;
    desert.name = "desert";
    desert.skyTop = Hex(0xF59E5B);
    desert.skyBottom = Hex(0xFFE3A8);
    desert.sun = Hex(0xFFF6D0);
    desert.farHills = Hex(0xF2C08A);
    desert.midHills = Hex(0xE3A266);
    desert.nearHills = Hex(0xD08A4E);
    desert.earthTop = Hex(0xE8B46A);
    desert.earthBottom = Hex(0xC17F3E);
    desert.earthLine = Hex(0x7D4F22);
    desert.pebble = Hex(0x9B6430, 0.4f);
    // The grass fields colour the top layer of the ground whatever it looks like: pale yellow
    // here, white in snow.
    desert.grassTop = Hex(0xFFE0A0);
    desert.grassBottom = Hex(0xF2C274);
    desert.grassLine = Hex(0xB8843E);
    desert.wallTop = Hex(0xD9A066);
    desert.wallBottom = Hex(0xB57A45);
    desert.wallLine = Hex(0x7A4B24);
    desert.water = Hex(0x2FB7C9);
    desert.hill = Hex(0xE85D75);
    desert.hillStripe = Hex(0xFF96A8);
    desert.dust = Hex(0xF5D9A0, 0.9f);
    desert.foliage = Hex(0x7FB069);
    desert.decoration = "cactus";
    themes.push_back(desert);

    Theme snow = meadow;
    snow.name = "snow";
    snow.skyTop = Hex(0x7FB6E8);
    snow.skyBottom = Hex(0xE4F3FF);
    snow.sun = Hex(0xFFFFFF);
    snow.farHills = Hex(0xD5E6F5);
    snow.midHills = Hex(0xBFD6EC);
    snow.nearHills = Hex(0xA4C3E0);
    snow.earthTop = Hex(0x8E9FB8);
    snow.earthBottom = Hex(0x5E6E88);
    snow.earthLine = Hex(0x3B4760);
    snow.pebble = Hex(0x43506A, 0.35f);
    snow.grassTop = Hex(0xFFFFFF);
    snow.grassBottom = Hex(0xDDEBF7);
    snow.grassLine = Hex(0x9DB4CC);
    snow.wallTop = Hex(0xB9D4EA);
    snow.wallBottom = Hex(0x86A7C6);
    snow.wallLine = Hex(0x50708F);
    snow.water = Hex(0x6CC4F0);
    snow.hill = Hex(0x5CC8FF);
    snow.hillStripe = Hex(0xB5E8FF);
    snow.dust = Hex(0xFFFFFF, 0.9f);
    snow.foliage = Hex(0x3E8E6A);
    snow.decoration = "pine";
    themes.push_back(snow);

    Theme night = meadow;
    night.name = "night";
    night.skyTop = Hex(0x141A45);
    night.skyBottom = Hex(0x4A3C8C);
    night.sun = Hex(0xFFF3C4);
    // The one theme that sets this flag. As each theme is copied from meadow and not from the one
    // before it, candy and those after it are back to daylight.
    night.night = true;
    night.farHills = Hex(0x3A3478);
    night.midHills = Hex(0x2C2A63);
    night.nearHills = Hex(0x22214F);
    // Also the only theme with a cloud colour of its own; the others keep meadow's white at 0.92.
    night.cloud = Hex(0xB8B5E8, 0.5f);
    night.earthTop = Hex(0x6B4C7A);
    night.earthBottom = Hex(0x3E2A4E);
    night.earthLine = Hex(0x22162E);
    night.pebble = Hex(0x2A1C36, 0.45f);
    night.grassTop = Hex(0x4FD1A1);
    night.grassBottom = Hex(0x2A9C7A);
    night.grassLine = Hex(0x186650);
    night.wallTop = Hex(0x7E82B8);
    night.wallBottom = Hex(0x565A8E);
    night.wallLine = Hex(0x2E3160);
    night.water = Hex(0x5A7CF0);
    night.hill = Hex(0xB06CFF);
    night.hillStripe = Hex(0xD7B0FF);
    night.dust = Hex(0xC8C0F0, 0.7f);
    night.foliage = Hex(0x2A9C7A);
    night.decoration = "mushroom";
    themes.push_back(night);

    Theme candy = meadow;
    candy.name = "candy";
    candy.skyTop = Hex(0xFF9AC8);
    candy.skyBottom = Hex(0xFFE3F1);
    candy.sun = Hex(0xFFFBE0);
    candy.farHills = Hex(0xFFC6E0);
    candy.midHills = Hex(0xF7A8D3);
    candy.nearHills = Hex(0xE987C0);
    candy.earthTop = Hex(0x9C5B3C);
    candy.earthBottom = Hex(0x6E3B26);
    candy.earthLine = Hex(0x44220F);
    // White at low alpha lightens the dark earth. Beach does the same, while the other themes use
    // pebbles darker than their earth.
    candy.pebble = Hex(0xFFFFFF, 0.35f);
    candy.grassTop = Hex(0xFFF5FB);
    candy.grassBottom = Hex(0xFFB8DC);
    candy.grassLine = Hex(0xD9609E);
    candy.wallTop = Hex(0xA4E8E0);
    candy.wallBottom = Hex(0x6FCFC4);
    candy.wallLine = Hex(0x3A8F86);
    candy.water = Hex(0x8A7CFF);
    candy.hill = Hex(0xFF5C8A);
    candy.hillStripe = Hex(0xFFFFFF);
    candy.dust = Hex(0xFFE3F1, 0.9f);
    candy.foliage = Hex(0xFF8AC4);
    candy.decoration = "lollipop";
    themes.push_back(candy);

    Theme autumn = meadow;
    autumn.name = "autumn";
    autumn.skyTop = Hex(0x6FA3D8);
    autumn.skyBottom = Hex(0xFFE1B8);
    autumn.sun = Hex(0xFFE08A);
    autumn.farHills = Hex(0xE8B98A);
    autumn.midHills = Hex(0xD98C4A);
    autumn.nearHills = Hex(0xB8652F);
    autumn.earthTop = Hex(0x9A5B34);
    autumn.earthBottom = Hex(0x6A3A22);
    autumn.earthLine = Hex(0x3F2213);
    autumn.pebble = Hex(0x4A2A18, 0.45f);
    autumn.grassTop = Hex(0xF2B544);
    autumn.grassBottom = Hex(0xD98A2B);
    autumn.grassLine = Hex(0x8E4F16);
    autumn.wallTop = Hex(0xB59C86);
    autumn.wallBottom = Hex(0x8A7260);
    autumn.wallLine = Hex(0x4F3F33);
    autumn.water = Hex(0x3E9AC4);
    autumn.hill = Hex(0xC8413B);
    autumn.hillStripe = Hex(0xF08A5D);
    autumn.dust = Hex(0xF0C890, 0.85f);
    autumn.foliage = Hex(0xE8702A);
    autumn.decoration = "tree";
    themes.push_back(autumn);

    Theme beach = meadow;
    beach.name = "beach";
    beach.skyTop = Hex(0x2FB4E8);
    beach.skyBottom = Hex(0xC8F4FF);
    beach.sun = Hex(0xFFF7C2);
    beach.farHills = Hex(0x7FD8D8);
    beach.midHills = Hex(0x3FC1C9);
    // Breaks the far-to-near darkening on purpose of contrast: a light sandy layer stands in front
    // of two blue-green ones.
    beach.nearHills = Hex(0xF5DFA6);
    beach.earthTop = Hex(0xF0C987);
    beach.earthBottom = Hex(0xD9A45E);
    beach.earthLine = Hex(0x9A6A32);
    beach.pebble = Hex(0xFFFFFF, 0.45f);
    beach.grassTop = Hex(0xFFF0C8);
    beach.grassBottom = Hex(0xF5D89A);
    beach.grassLine = Hex(0xC49A55);
    beach.wallTop = Hex(0xFF9E8A);
    beach.wallBottom = Hex(0xE8705E);
    beach.wallLine = Hex(0x9E3F33);
    beach.water = Hex(0x1FC7D4);
    beach.hill = Hex(0x2E86DE);
    beach.hillStripe = Hex(0x9AD0FF);
    beach.dust = Hex(0xFFF0C8, 0.9f);
    beach.foliage = Hex(0x2FA84F);
    beach.decoration = "palm";
    themes.push_back(beach);
    return themes;
}

} // namespace

const std::vector<Theme>& Themes::All() {
    // Built on the first call and once only, even if several threads make that call together. The
    // vector is const and never grows afterwards, so pointers to its elements stay valid until the
    // program's statics are destroyed.
    static const std::vector<Theme> themes = MakeThemes();
    return themes;
}

// Compares whole names, case included: "desert" finds its theme, "Desert" gives null, and an empty
// name gives the default. Callers have to check for null before using the result.
const Theme* Themes::Find(std::string_view name) {
    if (name.empty()) return &Default();
    for (const Theme& t : All())
        if (t.name == name) return &t;
    return nullptr;
}

// front() needs a list that isn't empty, which holds because MakeThemes adds its themes
// unconditionally.
const Theme& Themes::Default() { return All().front(); }

} // namespace mk
