#include "content/ui/UiKit.h"

#include <algorithm>

#include "content/ui/UiSprites.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"

namespace mk::ui {

RectTransform* RectOf(GameObject* object) { return object ? object->GetComponent<RectTransform>() : nullptr; }

namespace {

GameObject* Place(World& world, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
    GameObject* o = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<RectTransform>()->Place(anchor, pos, size);
    return o;
}

// Words on a coloured face: one line that shrinks rather than leave it, rimmed in its colour.
Text* OnFace(Text* text, Color face) {
    text->wrap = false;
    text->shrinkToFit = true;
    RimOn(text, face);
    return text;
}

} // namespace

GameObject* Box(World& world, const Name<GameObject>& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                Vector2 size) {
    return name.Fill(Place(world, name.text(), parent, anchor, pos, size));
}

GameObject* Cover(World& world, const Name<GameObject>& name, GameObject* parent, float inset) {
    GameObject* o = world.CreateObject(name.text(), parent ? &parent->transform() : nullptr);
    o->AddComponent<RectTransform>()->Stretch(inset);
    return name.Fill(o);
}

Image* Paint(GameObject* object, const std::string& sprite, Color color, float cornerRadius) {
    RegisterUiSprites();
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Text* Write(GameObject* object, const Words& text, float fontSize, Color color, bool bold, TextAlign alignment) {
    auto* t = object->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = alignment;
    // Shadows lift white type off colour; dark type on cards reads better flat.
    t->shadow = color.r + color.g + color.b > 2.2f;
    return t;
}

Text* Label(World& world, GameObject* parent, const LabelSpec& spec) {
    GameObject* o = Place(world, spec.name.text(), parent, spec.at, spec.pos, spec.size);
    return spec.name.Fill(Write(o, spec.text, spec.fontSize, spec.color, spec.bold, spec.align));
}

Image* Icon(World& world, const Name<Image>& name, GameObject* parent, Vector2 anchor, Vector2 pos, float size,
            const std::string& sprite, Color color) {
    return name.Fill(Paint(Place(world, name.text(), parent, anchor, pos, {size, size}), sprite, color, size * 0.2f));
}

GameObject* Card(World& world, const Name<GameObject>& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                 Vector2 size, Color color, float cornerRadius) {
    GameObject* card = Place(world, name.text(), parent, anchor, pos, size);
    Paint(card, "panel", color, cornerRadius);
    return name.Fill(card);
}

GameObject* Veil(World& world, const std::string& name, GameObject* parent) {
    GameObject* veil = Cover(world, name, parent);
    Paint(veil, "rect", colors::kDim, 0)->raycastTarget = true;
    return veil;
}

void RimOn(Text* text, Color face) {
    // Light letters on a bright face: a rim in a deep shade of the face keeps the look and the
    // words readable (also on a greyed-out button).
    if (text && text->color.r + text->color.g + text->color.b > 2.4f) text->outline = palette::Shade(face, 0.4f);
}

Text* Ribbon(World& world, GameObject* card, const Words& title, Color color, float width) {
    GameObject* ribbon = Box(world, "ribbon", card, at::kTop, {0, 0}, {width, 118});
    Paint(ribbon, "ribbon", color, 30);
    // Long titles (and long translations) get smaller type so they stay on the band.
    const float band = width * 0.76f - 30;
    const float fit = band / (0.8f * static_cast<float>(std::max(1, Utf8::CountCodePoints(title))));
    return OnFace(Label(world, ribbon, {.name = "title", .pos = {0, 8}, .size = {band, 100}, .text = title,
                                        .fontSize = std::min(type::kHeading, fit)}),
                  color);
}

Button* MakeButton(World& world, GameObject* parent, ButtonSpec spec) {
    const Vector2 size = spec.size;
    const Words& text = spec.text;
    const ButtonLook& look = spec.look;
    GameObject* o = Place(world, spec.name.text(), parent, spec.at, spec.pos, size);
    Paint(o, "button", look.color, look.cornerRadius);
    auto* button = o->AddComponent<Button>();
    if (spec.onClick) button->AddListener(std::move(spec.onClick));

    const float lip = std::min(7.f, size.y * 0.2f);  // the face sits above the button's lip
    const float iconSize = std::min(size.y * 0.56f, 76.f);
    if (!look.icon.empty()) {
        if (text.empty()) {
            Icon(world, "icon", o, at::kCenter, {0, lip * 0.5f}, std::min(size.x, size.y) * 0.56f,
                 std::string(look.icon));
        } else {
            // Icon and label centred as one group by a guess at the label's width. The label
            // starts a gap right of the icon and owns all the room up to the face's edge, so a
            // wider text than guessed (a translation, a price set later) shrinks there and
            // never runs back over the icon.
            const float gap = std::max(14.f, look.fontSize * 0.3f);
            const float edge = 20;  // the face's rim on either side
            const float room = std::max(1.f, size.x - 2 * edge - iconSize - gap);
            const float guess = std::min(room, static_cast<float>(Utf8::CountCodePoints(text)) * look.fontSize * 0.7f);
            const float left = -(iconSize + gap + guess) * 0.5f;
            Icon(world, "icon", o, at::kCenter, {left + iconSize * 0.5f, lip * 0.5f}, iconSize,
                 std::string(look.icon));
            const float labelLeft = left + iconSize + gap, labelRight = size.x * 0.5f - edge;
            // A longer translation gets smaller type, not a label over the icon.
            OnFace(Label(world, o, {.name = "label", .pos = {(labelLeft + labelRight) * 0.5f, lip * 0.5f},
                                    .size = {std::max(1.f, labelRight - labelLeft), size.y}, .text = text,
                                    .fontSize = look.fontSize, .color = look.textColor, .align = TextAlign::Left}),
                   look.color);
        }
    } else if (!text.empty()) {
        OnFace(Label(world, o, {.name = "label", .pos = {0, lip * 0.5f}, .size = {size.x - 24, size.y},
                                .text = text, .fontSize = look.fontSize, .color = look.textColor}),
               look.color);
    }
    return spec.name.Fill(button);
}

Text* ButtonLabel(Button* button) {
    if (!button) return nullptr;
    for (Transform* child : button->transform().Children())
        if (child->gameObject().name == "label") return child->gameObject().GetComponent<Text>();
    return nullptr;
}

} // namespace mk::ui
