#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "content/art/Palette.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Words.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

class World;

// The building blocks every screen of the game is made of: one palette, rounded cards with
// shadows, chunky buttons with a label and an icon, and labels in the game's type sizes.
namespace ui {

namespace colors {
using palette::Hex;
inline constexpr Color kInk = Hex(0x2B2540);
inline constexpr Color kDim = Hex(0x170F30, 0.64f);
inline constexpr Color kCard = Hex(0xFFFFFF);
inline constexpr Color kWell = Hex(0xF1ECFF);      // insets on a card
inline constexpr Color kWellDark = Hex(0xDCD3FA);
inline constexpr Color kViolet = Hex(0x7A4DFF);    // headers, the game's own colour
inline constexpr Color kVioletDark = Hex(0x4B2BB8);
inline constexpr Color kNight = Hex(0x2A1F5C);     // dark cards (loading, standings)
inline constexpr Color kGreen = Hex(0x35C95A);     // go: play, next, buy
inline constexpr Color kBlue = Hex(0x2E9BFF);      // neutral actions
inline constexpr Color kOrange = Hex(0xFF9A1F);    // the shop
inline constexpr Color kPink = Hex(0xFF4F9E);      // rewarded videos
inline constexpr Color kRed = Hex(0xFF5462);       // close, quit
inline constexpr Color kGold = Hex(0xFFC93C);
inline constexpr Color kSilver = Hex(0xC9D3E3);
inline constexpr Color kBronze = Hex(0xE0894A);
inline constexpr Color kText = Hex(0x3A2D66);      // on light cards
inline constexpr Color kMuted = Hex(0x6B6190);
inline constexpr Color kWhite = Hex(0xFFFFFF);
// Round runner names on dark cards: the runners keep their colours (the second one grey) and
// still stand out at 4.5:1 against what is right behind the letters.
inline constexpr Color kNameRim = Hex(0x000000);
} // namespace colors

// Type sizes in reference pixels.
namespace type {
inline constexpr float kHuge = 120;
inline constexpr float kTitle = 84;
inline constexpr float kHeading = 60;
inline constexpr float kButton = 52;
inline constexpr float kBody = 42;
inline constexpr float kSmall = 32;
} // namespace type

// Spacing in reference pixels. A finger takes about 44 css px, 122 reference pixels on a phone
// 390 css px tall: a press just beside a small button still reaches it (UiPointer), as long as
// its neighbours stand at least that far apart, centre to centre.
namespace space {
inline constexpr float kTouchPitch = 124;
} // namespace space

// Anchors of the parent's rectangle.
namespace at {
inline constexpr Vector2 kCenter{0.5f, 0.5f};
inline constexpr Vector2 kTop{0.5f, 1};
inline constexpr Vector2 kBottom{0.5f, 0};
inline constexpr Vector2 kLeft{0, 0.5f};
inline constexpr Vector2 kRight{1, 0.5f};
inline constexpr Vector2 kTopLeft{0, 1};
inline constexpr Vector2 kTopRight{1, 1};
inline constexpr Vector2 kBottomLeft{0, 0};
inline constexpr Vector2 kBottomRight{1, 0};
} // namespace at

// What a builder names its widget: a text, or the component field the widget is made for.
// Given a field, the builder names the widget after it and fills it once the widget is done.
// The field refers to the widget `W` itself or to its object (or the object's transforms).
template <class W>
class Name {
public:
    Name() = default;
    Name(const char* text) : text_(text) {}
    Name(std::string text) : text_(std::move(text)) {}
    template <class T>
        requires std::same_as<T, W> || std::same_as<T, GameObject> || std::same_as<T, Transform> ||
                 std::same_as<T, RectTransform>
    Name(WidgetRef<T>& field) : text_(field.name()), fill_([&field](W* widget) { field = PartOf<T>(widget); }) {}

    const std::string& text() const { return text_; }
    // Hands the finished widget to the field named, if any.
    W* Fill(W* widget) const {
        if (fill_) fill_(widget);
        return widget;
    }

private:
    template <class T>
    static T* PartOf(W* widget) {
        if constexpr (std::is_same_v<T, W>) {
            return widget;
        } else {
            GameObject* object;
            if constexpr (std::is_same_v<W, GameObject>)
                object = widget;
            else
                object = &widget->gameObject();
            if constexpr (std::is_same_v<T, GameObject>)
                return object;
            else if constexpr (std::is_same_v<T, Transform>)
                return &object->transform();
            else
                return object->template GetComponent<T>();
        }
    }

    std::string text_;
    std::function<void(W*)> fill_;
};

// An object with a rectangle of `size` at `pos` from the anchor point of its parent.
GameObject* Box(World& world, const Name<GameObject>& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                Vector2 size);
// An object covering its parent, `inset` pixels in from every edge.
GameObject* Cover(World& world, const Name<GameObject>& name, GameObject* parent, float inset = 0);

Image* Paint(GameObject* object, const std::string& sprite, Color color, float cornerRadius = 28);
Text* Write(GameObject* object, const Words& text, float fontSize, Color color, bool bold = true,
            TextAlign alignment = TextAlign::Center);

// A label in its own box of `size` at `pos` from the anchor point `at` of its parent.
struct LabelSpec {
    Name<Text> name{};
    Vector2 at = at::kCenter;
    Vector2 pos{};
    Vector2 size{};
    Words text{};
    float fontSize = type::kBody;
    Color color = colors::kWhite;
    bool bold = true;
    TextAlign align = TextAlign::Center;
};
Text* Label(World& world, GameObject* parent, const LabelSpec& spec);
// An icon sprite in its own box.
Image* Icon(World& world, const Name<Image>& name, GameObject* parent, Vector2 anchor, Vector2 pos, float size,
            const std::string& sprite, Color color = colors::kWhite);
// A white rounded card with a soft drop shadow.
GameObject* Card(World& world, const Name<GameObject>& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                 Vector2 size, Color color = colors::kCard, float cornerRadius = 44);
// A full-screen veil that dims what is behind a dialog and takes the presses meant for it.
GameObject* Veil(World& world, const std::string& name, GameObject* parent);
// Gives light text on a face of colour `face` a rim in a deep shade of it.
void RimOn(Text* text, Color face);
// A coloured ribbon with a title across the top edge of a card.
Text* Ribbon(World& world, GameObject* card, const Words& title, Color color, float width);

struct ButtonLook {
    Color color = colors::kGreen;
    std::string_view icon{};  // sprite (a name that outlives the look) left of the label, alone without one
    float fontSize = type::kButton;
    float cornerRadius = 34;
    Color textColor = colors::kWhite;
};
// A chunky button: face with a lower lip, label and icon, at `pos` from the anchor point `at`
// of its parent. `onClick` is its handler.
struct ButtonSpec {
    Name<Button> name{};
    Vector2 at = at::kCenter;
    Vector2 pos{};
    Vector2 size{};
    Words text{};
    ButtonLook look{};
    std::function<void()> onClick{};
};
Button* MakeButton(World& world, GameObject* parent, ButtonSpec spec);
// The label of a button made by MakeButton.
Text* ButtonLabel(Button* button);

// A handler that calls `method` on `component` while it is alive.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    return [target = Ref<T>(component), method] {
        if (T* t = target.get()) (t->*method)();
    };
}

RectTransform* RectOf(GameObject* object);

} // namespace ui
} // namespace mk
