// The rewarded video's cover, drawn by SceneRenderer over everything while a video shows.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/AdsSystem.h"
#include "platform/render/AdsOverlay.h"
#include "platform/render/SceneRenderer.h"

namespace mk {

// Works in two passes: shapes go through the painter in reference units (y up), then the transform
// is reset and the text is placed by rectangles that ToOut has already converted.
void SceneRenderer::DrawAdsOverlay(const AdVideoView& video, const UiSpace& space) {
    painter_.SetTransform(space.Transform());
    // Beyond the reference on both sides: a screen wider than 16:9 is covered too (the
    // painter keeps to the output).
    painter_.FillRect({-RectTransform::kReferenceWidth, 0}, {2 * RectTransform::kReferenceWidth, RectTransform::kReferenceHeight},
                      Fill::Vertical({0.10f, 0.08f, 0.20f, 1}, 0, {0.05f, 0.05f, 0.09f, 1}, RectTransform::kReferenceHeight));
    // std::clamp would let NaN through, so the finite check comes first; a non-finite progress
    // draws an empty bar.
    const double progress = std::isfinite(video.progress) ? std::clamp(video.progress, 0.0, 1.0) : 0.0;
    // The beat follows progress, not a clock: 40 radians over the whole video give about 6.4
    // swells, the radius moving between 122.2 and 137.8.
    const float pulse = 1.0f + 0.06f * static_cast<float>(std::sin(progress * 40.0));
    painter_.FillEllipse({960, 600}, {130 * pulse, 130 * pulse}, Fill::Solid({1, 1, 1, 0.14f}));
    const Vector2 play[3] = {{920, 670}, {920, 530}, {1035, 600}};
    painter_.FillConvex(play, 3, Fill::Solid({1, 1, 1, 0.92f}));

    const Vector2 barMin{360, 190}, barMax{1560, 226};
    painter_.FillRoundedRect(barMin, barMax, 18, Fill::Solid({1, 1, 1, 0.18f}));
    const float filled = (barMax.x - barMin.x) * static_cast<float>(progress);
    // The radius never exceeds half the filled width, so a short fill keeps valid corners:
    // progress 0.01 gives 12 units and radius 6, and from 0.03 (36 units) the full 18 applies.
    if (filled > 1) painter_.FillRoundedRect(barMin, {barMin.x + filled, barMax.y}, std::min(18.f, filled * 0.5f),
                                             Fill::Solid({1.0f, 0.80f, 0.20f, 1}));

    const Rect close = AdsOverlayCloseRect();
    const Vector2 c = close.Center();
    painter_.FillEllipse(c, {close.width * 0.5f, close.height * 0.5f}, Fill::Solid({1, 1, 1, 0.16f}));
    const float arm = close.width * 0.22f;
    const Vector2 a[2] = {{c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}};
    const Vector2 b[2] = {{c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}};
    painter_.Stroke(a, 2, 9, {1, 1, 1, 0.9f}, false);
    painter_.Stroke(b, 2, 9, {1, 1, 1, 0.9f}, false);
    painter_.SetTransform({});

    const TextStyle title{72, {1, 1, 1, 1}, TextAlign::Center, true, true, false};
    DrawText("Rewarded video", ToOut({0, 800, 1920, 110}, space), title, space.k);
    const double left = std::isfinite(video.secondsLeft) ? std::clamp(video.secondsLeft, 0.0, 3600.0) : 0.0;
    // Rounding up means 0.2 s left still reads "Reward in 1 s"; the other text appears only at
    // exactly 0.
    const std::string note = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                      : std::string("Reward earned");
    const TextStyle small{40, {0.85f, 0.85f, 0.92f, 1}, TextAlign::Center, false, false, false};
    DrawText(note, ToOut({0, 240, 1920, 70}, space), small, space.k);
}

} // namespace mk
