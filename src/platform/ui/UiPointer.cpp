/*
 * Maps a point to the widget a press there reaches, and builds presses, clicks and text entry on
 * that. HitTest walks the screen canvases in drawing order and climbs from what it finds to a
 * Button or InputField. PointerDown remembers the button, and PointerUp clicks it only if the
 * release still reaches it. Focus switches between fields and drops the composition as it does so,
 * while CheckWidgets, run from PlatformEvents, lets go of widgets that can no longer be used.
 */
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <vector>

#include "platform/AdsSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/render/AdsOverlay.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/RectTransform.h"

namespace mk {
namespace {

// interactable is ignored on purpose: a button that takes no presses still catches the pointer, so
// the press does not fall through to what lies below.
bool CatchesPointer(const GameObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->IsEnabled()) return true;
    if (auto* f = o.GetComponent<InputField>(); f && f->IsEnabled()) return true;
    // Goes through all components, so an Image without raycastTarget does not mask a second one
    // that has it.
    for (const auto& c : o.Components())
        if (auto* image = dynamic_cast<Image*>(c.get()); image && image->IsEnabled() && image->raycastTarget) return true;
    return false;
}

bool TakesPresses(const GameObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->IsEnabled()) return b->interactable;
    if (auto* f = o.GetComponent<InputField>(); f && f->IsEnabled()) return f->interactable;
    return false;
}

float DistanceTo(const Rect& r, Vector2 p) {
    // Zero between the edges, else the gap to the nearer one: for a span of 100 to 200, a point at
    // 230 gives max(-130, 0, 30) = 30.
    const float dx = std::max({r.x - p.x, 0.f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.f, p.y - (r.y + r.height)});
    // Left squared, which is enough for comparing distances.
    return dx * dx + dy * dy;
}

// Pre-order, as drawn: the last widget whose rectangle holds the point is the topmost. Beside
// it, the nearest widget taking presses whose touch area (UiPointer::TouchRect) holds the point,
// drawn after that topmost one (so above it).
struct Search {
    Vector2 point;
    GameObject* top = nullptr;
    GameObject* near = nullptr;
    float nearDistance = 0;

    void Visit(GameObject& o) {
        if (!o.activeSelf() || o.IsDestroyed()) return;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            const Rect r = rt->WorldRect();
            if (r.Contains(point) && CatchesPointer(o)) {
                // A later hit is drawn above the earlier one, so it also discards near misses
                // found beneath it.
                top = &o;
                near = nullptr;
            } else if (TakesPresses(o) && UiPointer::TouchRect(r).Contains(point)) {
                const float d = DistanceTo(r, point);
                // On equal distances the widget drawn first is kept.
                if (!near || d < nearDistance) {
                    near = &o;
                    nearDistance = d;
                }
            }
        }
        for (Transform* child : o.transform().Children()) Visit(child->gameObject());
    }
};

} // namespace

UiPointer& UiPointer::Of(World& world) { return world.System<UiPointer>(); }

// Grows around the same centre: a widget 60 wide at x = 100 becomes 122 wide at x = 69. A side
// already large enough is unchanged.
Rect UiPointer::TouchRect(const Rect& r) {
    const float w = std::max(r.width, kMinTouchSize), h = std::max(r.height, kMinTouchSize);
    return {r.x - (w - r.width) * 0.5f, r.y - (h - r.height) * 0.5f, w, h};
}

std::vector<Canvas*> UiPointer::ScreenCanvases() const {
    std::vector<Canvas*> canvases;
    RenderRegistry* registry = RenderRegistry::Find(world_);
    if (!registry) return canvases;
    for (Canvas* c : registry->canvases) {
        if (!c->IsActiveAndEnabled() || c->worldSpace) continue;
        bool nested = false;
        // A canvas inside an enabled one is left out: Search gets to it through its ancestor's
        // children and would otherwise visit it twice.
        for (Transform* p = c->transform().GetParent(); p && !nested; p = p->GetParent())
            if (auto* outer = p->gameObject().GetComponent<Canvas>(); outer && outer->IsEnabled()) nested = true;
        if (!nested) canvases.push_back(c);
    }
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // drawSequence settles equal sorting orders, keeping hit testing in step with drawing.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->drawSequence < b->drawSequence;
    });
    return canvases;
}

namespace {

// From the widget hit up to the nearest Button or InputField; a disabled one swallows the press.
// False when there is none.
bool Reach(GameObject& object, UiPointer::Hit& hit) {
    // Climbing lets a press on a label or image inside a button count for that button.
    for (Transform* t = &object.transform(); t; t = t->GetParent()) {
        GameObject& o = t->gameObject();
        if (auto* b = o.GetComponent<Button>(); b && b->IsEnabled()) {
            if (b->interactable) hit.button = b;
            return true;
        }
        if (auto* f = o.GetComponent<InputField>(); f && f->IsEnabled()) {
            if (f->interactable) hit.inputField = f;
            return true;
        }
        // Checked after the object's own button and field, so those on the canvas object itself
        // still count.
        if (o.GetComponent<Canvas>()) return false;
    }
    return false;
}

} // namespace

UiPointer::Hit UiPointer::HitTest(Vector2 point) const {
    Hit hit;
    if (AdsSystem::VideoShowing(world_)) {
        hit.adsOverlay = true;
        return hit;
    }
    // One Search runs over all canvases, so a hit on a later canvas replaces one from an earlier
    // canvas.
    Search search{point};
    for (Canvas* c : ScreenCanvases()) search.Visit(c->gameObject());
    bool taken = false;
    if (search.top) {
        hit.object = search.top;
        // Also true when a widget that takes no presses swallowed this one, so a neighbour cannot
        // pick it up.
        taken = Reach(*search.top, hit);
    }
    // A small widget takes a finger that lands just beside it, unless what is there takes it.
    if (search.near && !taken) {
        // Forgets the object caught underneath, such as a panel image that leads to no button.
        hit = {};
        hit.object = search.near;
        Reach(*search.near, hit);
    }
    return hit;
}

float UiPointer::TouchSide(GameObject& widget) const {
    auto* rt = widget.GetComponent<RectTransform>();
    if (!rt) return 0;
    const Vector2 c = rt->WorldRect().Center();
    const auto reaches = [&](float dx, float dy) {
        const Hit hit = HitTest({c.x + dx, c.y + dy});
        return (hit.button && &hit.button->gameObject() == &widget) ||
               (hit.inputField && &hit.inputField->gameObject() == &widget);
    };
    if (!reaches(0, 0)) return 0;
    float half = 0;
    // Probes the corners and edge midpoints of a growing square and stops at the first miss: if 30
    // passes and 31 fails, the side is 60.
    for (float k = 1; k <= kMinTouchSize; ++k) {
        const bool all = reaches(k, 0) && reaches(-k, 0) && reaches(0, k) && reaches(0, -k) && reaches(k, k) &&
                         reaches(-k, k) && reaches(k, -k) && reaches(-k, -k);
        if (!all) break;
        half = k;
    }
    return 2 * half;
}

void UiPointer::PointerDown(Vector2 point) {
    // Ends a press still held, so its button does not stay marked as pressed.
    PointerCancel();
    if (auto* focus = world_.FindSystem<UiFocus>()) focus->PointerUsed();
    world_.InputState().lastDevice = InputDevice::Pointer;
    const Hit hit = HitTest(point);
    if (hit.adsOverlay) {
        // Closing needs both the press and the release on the close rectangle; this records the
        // first half.
        adsClosePressed_ = AdsOverlayCloseRect().Contains(point);
        return;
    }
    // Null when the press reached no field, so pressing elsewhere blurs the current one.
    Focus(hit.inputField);
    if (hit.button) {
        pressed_ = hit.button;
        hit.button->pressed = true;
    }
    // A press on the play field, where no widget catches it, is a tap: a jump, as on a phone.
    if (!hit.object) world_.InputState().queued.emplace_back("Jump");
}

void UiPointer::PointerMove(Vector2 point) {
    // pressed_ is kept while the pointer is off the button, so sliding back onto it marks it
    // pressed again.
    if (Button* b = pressed_.get()) b->pressed = HitTest(point).button == b;
}

void UiPointer::PointerUp(Vector2 point) {
    if (adsClosePressed_) {
        adsClosePressed_ = false;
        AdsSystem* ads = world_.FindSystem<AdsSystem>();
        // The video may have ended between press and release, so its state is read again.
        if (ads && ads->Video().showing && AdsOverlayCloseRect().Contains(point)) ads->CloseVideo();
        return;
    }
    Button* b = pressed_.get();
    // Cleared before Click runs, so whatever the click sets off finds no press in progress.
    pressed_ = nullptr;
    if (!b) return;
    b->pressed = false;
    if (HitTest(point).button == b) b->Click();
}

void UiPointer::PointerCancel() {
    if (Button* b = pressed_.get()) b->pressed = false;
    pressed_ = nullptr;
    adsClosePressed_ = false;
}

bool UiPointer::Click(Vector2 point) {
    // Taken before the press, because the click itself may change what lies under the point.
    const Hit hit = HitTest(point);
    PointerDown(point);
    PointerUp(point);
    return hit.Reaches() || (hit.adsOverlay && AdsOverlayCloseRect().Contains(point));
}

std::string UiPointer::ClickWidget(GameObject& widget) {
    if (widget.IsDestroyed() || !widget.activeInHierarchy()) return "not shown";
    auto* button = widget.GetComponent<Button>();
    auto* field = widget.GetComponent<InputField>();
    if (button && !button->IsEnabled()) button = nullptr;
    if (field && !field->IsEnabled()) field = nullptr;
    if (!button && !field) return "not clickable";
    // An enabled button outranks a field on the same object, as it does in Reach.
    if ((button && !button->interactable) || (!button && !field->interactable)) return "not interactable";
    auto* rt = widget.GetComponent<RectTransform>();
    if (!rt) return "not clickable";
    const Vector2 center = rt->WorldRect().Center();
    const Hit hit = HitTest(center);
    if (hit.adsOverlay) return "covered by the rewarded video";
    if (!hit.object) return "not shown on a screen canvas";
    // Stays null when a plain image or a widget that takes no presses is on top, which is then
    // reported as covering.
    GameObject* reached = hit.button ? &hit.button->gameObject() : hit.inputField ? &hit.inputField->gameObject() : nullptr;
    if (reached != &widget) return "covered by " + hit.object->name;
    Click(center);
    return {};
}

bool UiPointer::ClickAt(Vector2 referencePoint) {
    World* world = World::Current();
    return world && Of(*world).Click(referencePoint);
}

UiPointer::Hit UiPointer::TopmostAt(Vector2 referencePoint) {
    World* world = World::Current();
    return world ? Of(*world).HitTest(referencePoint) : Hit{};
}

InputField* UiPointer::Focused() const { return focused_.get(); }

void UiPointer::Focus(InputField* field) {
    InputField* current = focused_.get();
    // Refocusing the same field returns here, so text being composed in it survives.
    if (current == field) return;
    if (current) current->focused = false;
    composition_.clear();
    focused_ = field;
    if (field) field->focused = true;
}

void UiPointer::TypeText(std::string_view utf8) {
    InputField* field = Focused();
    if (!field) return;
    std::string clean;
    clean.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // "a\r\nb" becomes "a b"; a '\r' on its own still gets a space.
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;  // one space for "\r\n"
        if (c == '\r' || c == '\n' || c == '\t') clean.push_back(' ');
        else if (c >= 0x20 && c != 0x7F) clean.push_back(static_cast<char>(c));
    }
    // The composition is dropped as text is committed, so the two do not show side by side.
    composition_.clear();
    field->Append(clean);
}

void UiPointer::Backspace() {
    InputField* field = Focused();
    // While composing, the input method edits its own text.
    if (field && composition_.empty()) field->Backspace();
}

void UiPointer::SetComposition(std::string_view text) {
    if (Focused()) composition_ = Utf8::Sanitize(text);
}

void UiPointer::CheckWidgets() {
    if (focused_.handle()) {
        InputField* field = focused_.get();
        if (!field) {
            // Focus(nullptr) would return early here, since get() is already null, so the
            // reference and the composition are cleared directly.
            focused_ = nullptr;
            composition_.clear();
        } else if (!field->IsActiveAndEnabled() || !field->interactable) {
            Focus(nullptr);
        }
    }
    if (pressed_.handle()) {
        Button* b = pressed_.get();
        // A destroyed button reads as null here; PointerCancel copes with that and still resets
        // the reference.
        if (!b || !b->IsActiveAndEnabled() || !b->interactable) PointerCancel();
    }
}

GameObject* UiPointer::FindWidget(World& world, std::string_view name) {
    GameObject* hidden = nullptr;
    for (GameObject* root : world.RootObjects()) {
        GameObject* shown = nullptr;
        root->VisitTree([&](GameObject& o) {
            // A match outside a canvas is passed over and the walk goes on.
            if (o.name != name || !o.GetComponentInParent<Canvas>()) return true;
            if (o.activeInHierarchy()) {
                shown = &o;
                return false;
            }
            // Keeps the first hidden match across all roots; it is returned only after every root
            // was searched for a shown one.
            if (!hidden) hidden = &o;
            return true;
        });
        if (shown) return shown;
    }
    return hidden;
}

} // namespace mk
