/*
 * Fills a UI area with coloured paper bits and moves them by a formula rather than step by step.
 * Build takes each bit's shape, size, speed and sway from a hash of its index. Place then computes
 * the positions from those constants and one shared clock, which OnEnable resets, so each showing
 * starts from the same arrangement.
 */
#include "content/ui/UiConfetti.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "content/ui/UiKit.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace mk {
namespace {

// A number in [0, 1) fixed by (index, key).
float Hash(int index, int key) {
    std::uint32_t h = static_cast<std::uint32_t>(index) * 0x9E3779B1u ^ static_cast<std::uint32_t>(key) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // 24 bits fit a float exactly, so the division can't round up to 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

constexpr Color kBits[] = {ui::colors::kGold, ui::colors::kPink, ui::colors::kBlue, ui::colors::kGreen,
                           ui::colors::kOrange, palette::Hex(0xB388FF)};

} // namespace

UiConfetti* UiConfetti::Build(World& world, GameObject* area, int count) {
    auto* confetti = area->AddComponent<UiConfetti>();
    confetti->area = area->GetComponent<RectTransform>();
    for (int i = 0; i < count; ++i) {
        const bool round = Hash(i, 1) < 0.3f;
        const Vector2 size = round ? Vector2{18, 18} : Vector2{14 + 12 * Hash(i, 2), 26 + 14 * Hash(i, 3)};
        GameObject* bit = ui::Box(world, "bit", area, ui::at::kBottomLeft, {0, 0}, size);
        ui::Paint(bit, round ? "circle" : "rounded", kBits[i % 6], 4);
        Bit b;
        b.rect = bit->GetComponent<RectTransform>();
        b.x = Hash(i, 4);
        b.speed = 150 + 170 * Hash(i, 5);
        b.sway = 18 + 40 * Hash(i, 6);
        b.swayRate = 0.6f + 1.2f * Hash(i, 7);
        b.start = Hash(i, 8);
        confetti->bits.push_back(b);
    }
    return confetti;
}

void UiConfetti::OnEnable() {
    elapsed_ = 0;
    Place();
}

void UiConfetti::Update() {
    // Calmed, the pieces hang where they are.
    if (Presentation::Of(gameObject().world()).reducedMotion) return;
    // Unscaled time keeps the bits falling while the game's time scale is zero.
    elapsed_ += Time::Get().unscaledDeltaTime;
    Place();
}

void UiConfetti::Place() {
    RectTransform* box = area.get();
    if (!box) return;
    const Rect r = box->WorldRect();
    // The extra 80 hides the jump back to the top: in an area 1000 high the fall is 1080, and y
    // runs from 1040 down towards -40, outside both edges.
    const float fall = r.height + 80;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        Bit& b = bits[i];
        RectTransform* rt = b.rect.get();
        if (!rt) continue;
        float travelled = b.start * fall + static_cast<float>(elapsed_) * b.speed;
        travelled = std::fmod(travelled, fall);
        const float sway = b.sway * std::sin(static_cast<float>(elapsed_) * b.swayRate * 6.2831853f + b.start * 6.2831853f);
        rt->anchoredPosition = {b.x * r.width + sway, r.height + 40 - travelled};
    }
}

} // namespace mk
