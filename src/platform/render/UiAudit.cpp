#include "platform/render/UiAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mk {
namespace {

float Linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

Color Over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

struct Box {
    float x0, y0, x1, y1;
    float Area() const { return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0); }
};
// Output pixels; a confetti bit is well below.
constexpr float kSpeckArea = 400;
// Output pixels a text keeps clear of the other parts of its widget: touching reads as one blot.
constexpr float kPartClearance = 3;

Box RectOf(const DrawnWidget& d) { return {d.x, d.y, d.x + d.w, d.y + d.h}; }
Box InkOf(const DrawnWidget& d) { return {d.inkX, d.inkY, d.inkX + d.inkW, d.inkY + d.inkH}; }
Box Grown(Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }
Box Overlap(Box a, Box b) { return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}; }
bool Contains(Box outer, Box inner) {
    return outer.x0 <= inner.x0 + 0.5f && outer.y0 <= inner.y0 + 0.5f && outer.x1 >= inner.x1 - 0.5f &&
           outer.y1 >= inner.y1 - 0.5f;
}

// Images that hide what is under them; faint glows and sheens do not.
bool Solid(const DrawnWidget& d) { return d.kind == DrawnWidget::Kind::Image && d.color.a >= 0.5f; }

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

} // namespace

float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> AuditDrawnUi(const std::vector<DrawnWidget>& drawn, float screenW, float screenH) {
    std::vector<std::string> faults;
    const Box screen{0, 0, screenW, screenH};
    // Everything under the last full-screen veil is a dialog's dimmed background.
    std::size_t firstAudited = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].kind == DrawnWidget::Kind::Image && drawn[i].color.a > 0.3f && Contains(RectOf(drawn[i]), screen))
            firstAudited = i + 1;

    for (std::size_t i = firstAudited; i < drawn.size(); ++i) {
        const DrawnWidget& text = drawn[i];
        if (text.kind != DrawnWidget::Kind::Text || text.inkW <= 0) continue;
        const Box ink = InkOf(text);
        if (ink.x0 < text.x - 1 || ink.x1 > text.x + text.w + 1 || ink.y0 < text.y - 1 || ink.y1 > text.y + text.h + 1)
            faults.push_back(text.name + ": its text runs out of its rectangle");
        if (text.cut && text.message) faults.push_back(text.name + ": its words are cut short");
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const DrawnWidget& above = drawn[j];
            if (!Solid(above) && above.kind != DrawnWidget::Kind::Text) continue;
            const Box cover = RectOf(above);
            const Box shared = Overlap(cover, ink);
            if (shared.Area() < 4 || Contains(cover, RectOf(text))) continue;
            if (above.kind == DrawnWidget::Kind::Text && Overlap(InkOf(above), ink).Area() < 4) continue;
            // A drop-shadow copy of the same words, and specks (confetti) that pass in a frame.
            if (above.kind == DrawnWidget::Kind::Text && above.text == text.text) continue;
            if (above.w * above.h < kSpeckArea) continue;
            faults.push_back(text.name + ": covered by " + above.name);
            break;
        }
        // An icon beside a label in one button: drawn first, so nothing above covers it.
        for (std::size_t j = firstAudited; j < i; ++j) {
            const DrawnWidget& part = drawn[j];
            if (!Solid(part) || !text.parent || part.parent != text.parent) continue;
            const Box rect = RectOf(part);
            if (Contains(rect, ink)) continue;  // the plate the text is written on
            if (Overlap(rect, Grown(ink, kPartClearance)).Area() < 2) continue;
            faults.push_back(text.name + ": runs into " + part.name);
            break;
        }
        // What is right behind the letters: the rim, else the widgets under the ink's middle.
        const float cx = (ink.x0 + ink.x1) * 0.5f, cy = (ink.y0 + ink.y1) * 0.5f;
        bool known = false;
        Color behind{0, 0, 0, 1};
        for (std::size_t j = 0; j < i; ++j) {
            const DrawnWidget& under = drawn[j];
            if (under.kind != DrawnWidget::Kind::Image || cx < under.x || cx > under.x + under.w || cy < under.y ||
                cy > under.y + under.h)
                continue;
            if (under.color.a >= 0.99f) known = true;
            behind = Over(under.color, behind);
        }
        if (text.outline.a > 0) {
            behind = Over(text.outline, behind);
            known = true;
        }
        if (!known) continue;  // over the world: its pictures are not in this list
        const float ratio = ContrastRatio(Over(text.color, behind), behind);
        if (ratio < kMinTextContrast) faults.push_back(text.name + ": contrast " + Number(ratio) + ":1 against what is behind it");
    }
    return faults;
}

} // namespace mk
