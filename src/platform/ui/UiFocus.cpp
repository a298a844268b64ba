/*
 * Turns navigation commands into a focused widget and presses on it. Candidates are worked out
 * afresh on each call from the screen canvases and filtered by UiPointer's hit test, so the stored
 * focus is only a hint: Focused checks it against them and replaces it when it has dropped out.
 * RaceOn decides whether a press becomes a queued "Jump" or goes to the widget, and ringShown_
 * records whether keys or the scan are steering.
 */
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PressSettle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"

namespace mk {
namespace {

// An enabled Button decides alone; an InputField on the same object counts only without one.
bool Takes(const GameObject& o, bool jumpControl) {
    if (auto* b = o.GetComponent<Button>(); b && b->IsEnabled())
        return b->interactable && b->focus.jumpControl == jumpControl;
    if (jumpControl) return false;
    auto* f = o.GetComponent<InputField>();
    return f && f->IsEnabled() && f->interactable;
}

void Collect(GameObject& o, bool jumpControl, std::vector<GameObject*>& out) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!o.activeSelf() || o.IsDestroyed()) return;
    if (o.GetComponent<RectTransform>() && Takes(o, jumpControl)) out.push_back(&o);
    for (Transform* child : o.transform().Children()) Collect(child->gameObject(), jumpControl, out);
}

Vector2 CenterOf(const GameObject& o) { return o.GetComponent<RectTransform>()->WorldRect().Center(); }

// Tests the centre alone: a widget covered there is out even if its edges still show.
bool Reached(const UiPointer& pointer, GameObject& o) {
    const UiPointer::Hit hit = pointer.HitTest(CenterOf(o));
    const Component* reached = hit.button ? static_cast<const Component*>(hit.button) : hit.inputField;
    return reached && &reached->gameObject() == &o;
}

std::vector<GameObject*> Reachable(World& world, bool jumpControl) {
    const UiPointer& pointer = UiPointer::Of(world);
    std::vector<GameObject*> all;
    for (Canvas* c : pointer.ScreenCanvases()) Collect(c->gameObject(), jumpControl, all);
    std::vector<GameObject*> out;
    // Filtering keeps the drawing order, which the reverse searches for main and back actions rely
    // on to find the topmost first.
    for (GameObject* o : all)
        if (Reached(pointer, *o)) out.push_back(o);
    return out;
}

const Button::FocusRoles* RolesOf(const GameObject& o) {
    const Button* b = o.GetComponent<Button>();
    return b ? &b->focus : nullptr;
}

// Top to bottom, then left to right; widgets whose tops differ by less than this share a row.
constexpr float kRowTolerance = 40;

std::vector<GameObject*> ReadingOrder(std::vector<GameObject*> list) {
    std::stable_sort(list.begin(), list.end(), [](GameObject* a, GameObject* b) {
        const Rect ra = a->GetComponent<RectTransform>()->WorldRect(), rb = b->GetComponent<RectTransform>()->WorldRect();
        const float ta = ra.y + ra.height, tb = rb.y + rb.height;
        // Tops at 500 and 470 differ by 30, so x decides; at 500 and 460 they differ by 40, so the
        // higher comes first.
        if (std::fabs(ta - tb) >= kRowTolerance) return ta > tb;
        return ra.x < rb.x;
    });
    return list;
}

// The nearest widget in `direction` from `from`: distance along it plus twice the distance
// across, so a widget straight ahead wins over a closer one off to the side.
GameObject* Nearest(const std::vector<GameObject*>& candidates, GameObject* from, Vector2 direction) {
    const Vector2 c = CenterOf(*from);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : candidates) {
        if (o == from) continue;
        const Vector2 p = CenterOf(*o);
        const float dx = p.x - c.x, dy = p.y - c.y;
        const float along = dx * direction.x + dy * direction.y;
        const float across = std::fabs(dx * direction.y - dy * direction.x);
        // The negated test also skips a NaN distance, besides widgets level with or behind the
        // start.
        if (!(along > 1) || !std::isfinite(across)) continue;
        // Going right, a widget offset by (100, 0) scores 100 and one offset by (60, 30) scores 60
        // + 2 * 30 = 120, so the first wins.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

UiFocus& UiFocus::Of(World& world) { return world.System<UiFocus>(); }

std::vector<GameObject*> UiFocus::Candidates() const { return Reachable(world_, false); }

GameObject* UiFocus::PickStart(const std::vector<GameObject*>& candidates) const {
    // The topmost main action: a dialog's before the panel under it.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (const auto* roles = RolesOf(**it); roles && roles->mainAction) return *it;
    const std::vector<GameObject*> ordered = ReadingOrder(candidates);
    return ordered.empty() ? nullptr : ordered.front();
}

GameObject* UiFocus::Focused() {
    const std::vector<GameObject*> candidates = Candidates();
    GameObject* current = focused_.get();
    // The replacement is stored, so later calls keep to it for as long as it remains a candidate.
    if (!current || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        current = PickStart(candidates);
        focused_ = current;
    }
    return current;
}

GameObject* UiFocus::RingTarget() {
    if (!ringShown_) return nullptr;
    GameObject* current = focused_.get();
    const std::vector<GameObject*> candidates = Candidates();
    if (current && std::find(candidates.begin(), candidates.end(), current) != candidates.end()) return current;
    // What was focused went away. A race starting hides the ring; a new panel takes it.
    if (RaceOn()) {
        // The focus is cleared with the ring; otherwise the old widget would regain it on coming
        // back into view.
        ringShown_ = false;
        focused_ = nullptr;
        return nullptr;
    }
    return Focused();
}

// A reachable main action makes this false even while the jump control can still be pressed.
bool UiFocus::RaceOn() const {
    if (Reachable(world_, true).empty()) return false;
    for (GameObject* o : Candidates())
        if (const auto* roles = RolesOf(*o); roles && roles->mainAction) return false;
    return true;
}

bool UiFocus::PickedInRace() const {
    GameObject* current = focused_.get();
    // PointerUsed hides the ring but leaves focused_ set, so both are checked: after a touch,
    // Enter jumps again.
    if (!ringShown_ || !current) return false;
    const std::vector<GameObject*> candidates = Candidates();
    return std::find(candidates.begin(), candidates.end(), current) != candidates.end();
}

bool UiFocus::Press(GameObject& widget) {
    if (auto* b = widget.GetComponent<Button>(); b && b->IsEnabled()) return b->Click();
    if (auto* f = widget.GetComponent<InputField>()) {
        // Goes through UiPointer because typed text is routed to the field focused there.
        UiPointer::Of(world_).Focus(f);
        return true;
    }
    return false;
}

bool UiFocus::Command(NavCommand command) {
    if (command == NavCommand::Back) {
        // What comes up next (a dialog, the menu) is steered by keys too: show where the focus is.
        ringShown_ = true;
        const std::vector<GameObject*> candidates = Candidates();
        // Searches from the end of the drawing order, so a dialog's back action is pressed before
        // that of the panel beneath it.
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
            if (const auto* roles = RolesOf(**it); roles && roles->backAction) return Press(**it);
        return false;
    }
    // Must run before the ring is switched on: PickedInRace reads ringShown_, and a leftover focus
    // would then count as picked.
    if (command == NavCommand::Press && RaceOn() && !PickedInRace()) {
        world_.InputState().queued.emplace_back("Jump");  // Enter jumps unless a widget was picked
        return true;
    }
    const bool wasShown = ringShown_;
    ringShown_ = true;
    GameObject* current = Focused();
    if (!current) return false;
    // Press acts even if the ring was hidden until now, while a move on that same key would only
    // reveal it.
    if (command == NavCommand::Press) return PressSettle::Settled(*current) && Press(*current);
    // The first key only reveals where the focus is.
    if (!wasShown) return true;
    const std::vector<GameObject*> candidates = Candidates();
    GameObject* next = nullptr;
    switch (command) {
        case NavCommand::Up: next = Nearest(candidates, current, {0, 1}); break;
        case NavCommand::Down: next = Nearest(candidates, current, {0, -1}); break;
        case NavCommand::Left: next = Nearest(candidates, current, {-1, 0}); break;
        case NavCommand::Right: next = Nearest(candidates, current, {1, 0}); break;
        case NavCommand::Next:
        case NavCommand::Previous: {
            const std::vector<GameObject*> ordered = ReadingOrder(candidates);
            const auto at = std::find(ordered.begin(), ordered.end(), current);
            if (ordered.empty() || at == ordered.end()) break;
            const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(ordered.size());
            // Stepping back adds n - 1 instead of subtracting 1, which keeps the left side of %
            // from going negative: from index 0 of 4, (0 + 3) % 4 = 3, the last widget.
            const std::ptrdiff_t i = (at - ordered.begin() + (command == NavCommand::Next ? 1 : n - 1)) % n;
            next = ordered[static_cast<std::size_t>(i)];
            break;
        }
        case NavCommand::Press:
        case NavCommand::Back: break;
    }
    // With nothing in that direction the focus stays put and the caller gets false.
    if (!next) return false;
    focused_ = next;
    return true;
}

void UiFocus::PlatformEvents(double realDeltaSeconds) {
    const double every = Presentation::Of(world_).scanSeconds;
    // The negated test treats NaN as scanning switched off. Resetting the count here gives a ring
    // that is already showing a full interval before its next step.
    if (!(every > 0) || RaceOn() || Candidates().empty()) {
        scanned_ = 0;
        return;
    }
    if (!ringShown_) {
        ringShown_ = true;  // where the scan starts, at once
        scanned_ = 0;
        return;
    }
    scanned_ += realDeltaSeconds;
    if (scanned_ < every) return;
    // Starting again from zero drops the excess, so a long frame moves the ring once: with an
    // interval of 1, a delta of 2.5 is one step.
    scanned_ = 0;
    Command(NavCommand::Next);
}

// Unlike Command with Press, this jumps during a race even when a widget was picked.
void UiFocus::JumpOrPress() {
    if (RaceOn()) {
        world_.InputState().queued.emplace_back("Jump");
        return;
    }
    Command(NavCommand::Press);
}

} // namespace mk
