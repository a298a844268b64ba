#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace mk {

class Button;
class Canvas;
class GameObject;
class InputField;
class World;

// Pointer and text routing for the screen canvases of one world. Points are canvas reference
// pixels (1920×1080, y up). A press goes to the topmost widget under it that catches the pointer
// (an enabled Button or InputField, or an Image with raycastTarget), and from there to the
// nearest Button or InputField at or above it; a disabled one swallows the press. A click is a
// press and a release on the same button. A press that no widget catches presses "Jump". While
// a rewarded video shows it takes every press.
// The window feeds it from SDL events; the headless script runner calls it directly.
class UiPointer : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::Ui; }
    explicit UiPointer(World& world) : world_(world) {}
    static UiPointer& Of(World& world);

    struct Hit {
        GameObject* object = nullptr;      // the topmost widget catching the pointer, if any
        Button* button = nullptr;          // what a press there reaches, when it takes presses
        InputField* inputField = nullptr;
        bool adsOverlay = false;
        bool Reaches() const { return button || inputField; }
    };
    Hit HitTest(Vector2 point) const;
    // A finger needs about 44 css px: that many on the shortest phone screen the game is laid
    // out for (390 css px tall, 1080 reference pixels). A widget taking presses is reached from
    // anywhere in its rectangle grown to this size, where nothing else takes the press.
    static constexpr float kMinTouchSize = 122;
    static Rect TouchRect(const Rect& widget);
    // The side of the largest square around the widget's centre from every point of which a
    // press reaches it (0 when its centre does not), probed up to twice kMinTouchSize.
    float TouchSide(GameObject& widget) const;
    // The shown screen canvases that are not part of another, bottom first (as drawn).
    std::vector<Canvas*> ScreenCanvases() const;

    void PointerDown(Vector2 point);
    void PointerMove(Vector2 point);
    void PointerUp(Vector2 point);
    // The pointer went away (focus lost): nothing is clicked.
    void PointerCancel();
    // A press and a release at `point`; true when a button was clicked or a field took focus.
    bool Click(Vector2 point);
    // Clicks the centre of `widget` as a user would; the empty text when done, else why not
    // ("not shown", "not clickable", "not interactable", "covered by NAME").
    std::string ClickWidget(GameObject& widget);

    // The object of that name under a screen canvas, the shown one first; a hidden one only when
    // none is shown (so callers can tell "not shown" from "no such widget").
    static GameObject* FindWidget(World& world, std::string_view name);

    // Shorthands on the current world.
    static bool ClickAt(Vector2 referencePoint);
    static Hit TopmostAt(Vector2 referencePoint);

    // ---- text ----
    InputField* Focused() const;
    // Null blurs. Focus shows a caret; the window turns the system's text input on only then.
    void Focus(InputField* field);
    // Typed or pasted text for the focused field: line breaks and tabs become spaces, other
    // control characters are dropped.
    void TypeText(std::string_view utf8);
    void Backspace();
    // The input method's text not yet committed, shown after the field's text.
    void SetComposition(std::string_view text);
    const std::string& Composition() const { return composition_; }
    // Drops focus and presses that a hidden, disabled or destroyed widget still holds.
    void CheckWidgets();

    void PlatformEvents(double) override { CheckWidgets(); }

private:
    World& world_;
    Ref<Button> pressed_;
    Ref<InputField> focused_;
    bool adsClosePressed_ = false;
    std::string composition_;
};

} // namespace mk
