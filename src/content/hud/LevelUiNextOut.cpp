/*
 * Keeps two race readouts in step with what the knock-out tracker holds. Each late update resolves
 * the tracker, then places the badge and the banner apart from each other, and each is hidden when
 * its own data is missing. The badge goes from world position to canvas position, is held inside
 * the screen and then pushed off other readouts. The banner's place is a function of the time
 * since the knock-out, so there is no animation state to reset. The builder at the end makes both
 * widgets hidden and hands back the component that shows them.
 */
#include "content/hud/LevelUiNextOut.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/ui/UiKit.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "play/race/NextOutTracker.h"
#include "play/runner/Movement.h"
#include "platform/Translation.h"

namespace mk {

using namespace ui;

namespace {

constexpr float kDropSeconds = 0.25f;
constexpr float kDropHeight = 60;  // reference pixels the banner falls from: not over the lap counter

// Checked before clamping, because std::clamp passes a NaN straight through to the anchored
// position.
bool Finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void NextOutWarning::LateUpdate() {
    NextOutTracker* t = tracker.get();
    if (!t) {
        t = World::Get().FindObjectOfType<NextOutTracker>();
        tracker = t;
    }
    // Both accept a null tracker and hide their widget, so a failed search needs no early return
    // here.
    PlaceBadge(t);
    PlaceBanner(t);
}

void NextOutWarning::PlaceBadge(NextOutTracker* t) {
    GameObject* b = badge.get();
    if (!b) return;
    Movement* runner = t ? t->nextOut.get() : nullptr;
    Camera* camera = Camera::Main();
    RectTransform* rect = b->GetComponent<RectTransform>();
    const float visible = camera ? camera->VisibleHeight() : 0;
    // Written as !(visible > 0) so that a NaN height is refused too. A missing camera gives 0 and
    // also stops here, before the camera is dereferenced and the height divides.
    if (!runner || !runner->gameObject().activeInHierarchy() || !rect || !(visible > 0)) {
        b->SetActive(false);
        return;
    }
    const Vector3 p = runner->transform().GetPosition();
    const Vector3 c = camera->transform().GetPosition();
    if (!Finite(p) || !Finite(c)) {
        b->SetActive(false);
        return;
    }
    // The canvas spans the camera's view; world units to reference pixels by the height.
    const float ppu = RectTransform::kReferenceHeight / visible;
    // With 10 world units visible, a runner 3 right of the camera and 1 above it lands 0.3
    // reference heights right and 0.33 up, as kBadgeHeight adds 2.3.
    Vector2 at{(p.x - c.x) * ppu, (p.y + kBadgeHeight - c.y) * ppu};
    // Kept on screen, so a runner far behind still shows who it is.
    const Vector2 half{RectTransform::kReferenceWidth * 0.5f - 140, RectTransform::kReferenceHeight * 0.5f - 80};
    at.x = std::clamp(at.x, -half.x, half.x);
    at.y = std::clamp(at.y, -half.y, half.y);
    // Taken once, before the pulse first writes sizeDelta; read again later, each beat would scale
    // the last one.
    if (badgeSize_.x == 0) badgeSize_ = rect->sizeDelta;
    pulse_ += static_cast<double>(Time::Get().unscaledDeltaTime) * 2.2;
    pulse_ -= std::floor(pulse_);
    const float k = 1 + 0.09f * static_cast<float>(std::sin(pulse_ * 2 * std::numbers::pi));
    // Cleared at 1.1 times the size, just over the pulse's peak of 1.09, so the beat itself does
    // not make the badge jump.
    rect->anchoredPosition = Clear(at, badgeSize_ * 1.1f);
    rect->sizeDelta = badgeSize_ * k;
    b->SetActive(true);
}

// Moves only y. Widget rectangles are shifted by half the reference size first, to share the
// centre origin of `at`.
Vector2 NextOutWarning::Clear(Vector2 at, Vector2 size) const {
    constexpr float kMargin = 10;
    const Vector2 mid{RectTransform::kReferenceWidth * 0.5f, RectTransform::kReferenceHeight * 0.5f};
    // Twice round: moving off one readout may land on another next to it.
    for (int round = 0; round < 2; ++round) {
        for (const Ref<GameObject>& ref : keepClear) {
            const GameObject* o = ref.get();
            const RectTransform* rt = o && o->activeInHierarchy() ? o->GetComponent<RectTransform>() : nullptr;
            if (!rt) continue;
            const Rect r = rt->WorldRect();
            const float left = r.x - mid.x, bottom = r.y - mid.y;
            const bool overlaps = at.x + size.x * 0.5f > left && at.x - size.x * 0.5f < left + r.width &&
                                  at.y + size.y * 0.5f > bottom && at.y - size.y * 0.5f < bottom + r.height;
            if (!overlaps) continue;
            const bool upperHalf = bottom + r.height * 0.5f > 0;
            // For a badge 80 tall, a widget from 200 to 300 sends its centre to 200 - 40 - 10 =
            // 150.
            at.y = upperHalf ? bottom - size.y * 0.5f - kMargin : bottom + r.height + size.y * 0.5f + kMargin;
        }
    }
    return at;
}

void NextOutWarning::PlaceBanner(NextOutTracker* t) {
    GameObject* b = banner.get();
    if (!b) return;
    // -1 stands for no knock-out to tell; it fails the range test below, which also guarantees a
    // tracker past that point.
    const double since = t && t->knockedOutTime >= 0 ? Time::Get().time - t->knockedOutTime : -1;
    RectTransform* rect = b->GetComponent<RectTransform>();
    if (!(since >= 0 && since < kBannerSeconds) || !rect) {
        b->SetActive(false);
        return;
    }
    Text* text = bannerText.get();
    if (text && (t->knockedOutTime != bannerSaidFor_ || Translation::Current() != bannerSaidIn_)) {
        text->text = Tr("%s is out!", {t->knockedOutName.empty() ? Tr("A runner") : t->knockedOutName});
        bannerSaidFor_ = t->knockedOutTime;
        bannerSaidIn_ = Translation::Current();
    }
    // Drops in with a small overshoot, then rises away in the last fifth.
    const float in = std::clamp(static_cast<float>(since) / kDropSeconds, 0.f, 1.f);
    // Starts at 0, passes 1 at in = 0.45 and returns to it at in = 1. Halfway it is 1.025, which
    // puts the banner 1.5 pixels below its rest.
    const float settle = 1 - (1 - in) * (1 - in) * (1 - 2.2f * in);
    // Stays 0 until 1.6 s; at 1.8 s it is 0.5, and its square lifts the banner 15 pixels.
    const float out = std::clamp(static_cast<float>((since - kBannerSeconds * 0.8) / (kBannerSeconds * 0.2)), 0.f, 1.f);
    rect->anchoredPosition = {bannerRest.x, bannerRest.y + kDropHeight * (1 - settle) + kDropHeight * out * out};
    b->SetActive(true);
}

NextOutWarning* BuildNextOutWarning(World& world, GameObject* uiLevel) {
    GameObject* holder = Cover(world, "nextOutWarning", uiLevel);
    auto* warning = holder->AddComponent<NextOutWarning>();

    GameObject* badge = Box(world, warning->badge, holder, at::kCenter, {0, 0}, {250, 74});
    Paint(badge, "bar", colors::kRed, 37);
    Text* label = Label(world, badge, {.name = "textNextOut", .pos = {0, 2}, .size = {240, 70}, .text = Tr("NEXT OUT"),
                                       .fontSize = type::kSmall * 1.05f});
    label->wrap = false;
    label->shrinkToFit = true;
    RimOn(label, colors::kRed);
    badge->SetActive(false);

    GameObject* banner = Box(world, warning->banner, holder, at::kTop, warning->bannerRest, {820, 120});
    Paint(banner, "ribbon", colors::kRed, 30);
    // Built without words: bannerSaidFor_ starts at -1, so the first knock-out, at time 0 or
    // later, writes them.
    Text* text = Label(world, banner, {.name = warning->bannerText, .pos = {0, 8}, .size = {640, 100},
                                       .fontSize = type::kHeading * 0.85f});
    text->wrap = false;
    RimOn(text, colors::kRed);
    text->shrinkToFit = true;
    banner->SetActive(false);
    return warning;
}

} // namespace mk
