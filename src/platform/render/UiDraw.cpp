// The widgets of a canvas, drawn by SceneRenderer.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/SurfacePaintTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"

namespace mk {
namespace {

// DrawText and the rectangle draws below test with this because NaN slips through the usual size
// check: a comparison such as NaN <= 0 is false.
bool Finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Not interactable or dimmed wins over pressed. The colour moves three quarters of the way to its
// own grey and loses 40% of its alpha: opaque red (1, 0, 0) has grey 0.3 and becomes (0.475,
// 0.225, 0.225) at alpha 0.6.
Color ButtonLook(Color c, const Button& b) {
    if (!b.interactable || b.dimmed) {
        const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        const float t = 0.75f;
        return {c.r + (grey - c.r) * t, c.g + (grey - c.g) * t, c.b + (grey - c.b) * t, c.a * 0.6f};
    }
    if (b.pressed) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    return c;
}

// Whole pixels covering the box; far-off values are clamped before they become ints.
PixelRect Covering(float x, float y, float w, float h) {
    // Converting a float outside the int range is undefined. At 1e8 the value fits, and so does
    // the difference of two such edges, at most 2e8. Clamping does not remove NaN, so callers test
    // with Finite first.
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int left = whole(std::floor(x)), top = whole(std::floor(y));
    // The far edge is rounded up by itself, so a partly touched pixel counts: x 10.6 with w 5
    // gives left 10, right 16 and width 6.
    return {left, top, whole(std::ceil(x + w)) - left, whole(std::ceil(y + h)) - top};
}

// "parent/name" for a report: enough to find the widget.
std::string PathOf(const GameObject& object) {
    const Transform* parent = object.transform().GetParent();
    return parent ? parent->gameObject().name + "/" + object.name : object.name;
}

// Serves as an identity to compare; null for an object with no parent.
const void* ParentOf(const GameObject& object) {
    const Transform* parent = object.transform().GetParent();
    return parent ? &parent->gameObject() : nullptr;
}

// The walk starts at t itself, so the root counts as being under itself.
bool IsUnder(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->GetParent())
        if (p == &root) return true;
    return false;
}

} // namespace

// The input rectangle has y up and the output y down, so its upper edge, y + height, becomes the
// output top. With ay 540 and k 1, y 100 and height 50 give a top of 390 and a bottom of 440.
SceneRenderer::OutRect SceneRenderer::ToOut(const Rect& r, const UiSpace& s) const {
    return {s.ax + r.x * s.k, s.ay - (r.y + r.height) * s.k, r.width * s.k, r.height * s.k};
}

// Depth first: an object's own components come before its children, so children lie over their
// parent, and record_ receives widgets in that same order. An inactive or destroyed object takes
// its whole subtree with it.
void SceneRenderer::DrawNode(World& world, GameObject& object, const UiSpace& space) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        // A disabled component skips just itself; the object's other components and its children
        // are still drawn.
        if (!c->IsEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c)) {
            DrawImage(object, *image, space);
        } else if (auto* text = dynamic_cast<Text*>(c)) {
            if (auto* rt = object.GetComponent<RectTransform>()) {
                const OutRect box = ToOut(rt->WorldRect(), space);
                // DrawText reports ink and the cut flag through lastText_, and can return before
                // writing anything. Clearing it here keeps the previous text's measurements out of
                // this one's record.
                lastText_ = {};
                DrawText(text->text, box,
                         {text->fontSize, text->color, text->alignment, text->bold, text->shadow, text->wrap,
                          text->shrinkToFit, text->outline},
                         space.k);
                if (record_ && !text->text.empty()) {
                    // Start from what DrawText measured, then add what it does not know: the
                    // object, its rectangle and its colours. This has to follow the DrawText call.
                    DrawnWidget d = lastText_;
                    d.kind = DrawnWidget::Kind::Text;
                    d.name = PathOf(object);
                    d.parent = ParentOf(object);
                    d.x = box.x, d.y = box.y, d.w = box.w, d.h = box.h;
                    d.color = text->color;
                    d.outline = text->outline;
                    d.text = text->text;
                    d.message = text->text.IsMessage();
                    record_->push_back(std::move(d));
                }
            }
        } else if (auto* slider = dynamic_cast<Slider*>(c)) {
            DrawSlider(*slider, space);
        } else if (auto* field = dynamic_cast<InputField*>(c)) {
            DrawInputField(world, *field, space);
        } else if (auto* view = dynamic_cast<ModelView*>(c)) {
            DrawModelView(world, *view, space);
        }
    }
    for (Transform* child : object.transform().Children()) DrawNode(world, child->gameObject(), space);
}

void SceneRenderer::DrawImage(GameObject& object, const Image& image, const UiSpace& space) {
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return;
    const OutRect r = ToOut(rt->WorldRect(), space);
    if (!Finite(r.x, r.y, r.w, r.h) || r.w <= 0 || r.h <= 0) return;
    Color color = image.color;
    // A Button has no drawing of its own in DrawNode; its state shows as a tint on the Image of
    // the same object. The tint comes before the record, so the audit gets the colour that is
    // drawn.
    if (auto* button = object.GetComponent<Button>(); button && button->IsEnabled()) color = ButtonLook(color, *button);
    if (record_) {
        DrawnWidget d;
        d.name = PathOf(object);
        d.parent = ParentOf(object);
        d.x = r.x, d.y = r.y, d.w = r.w, d.h = r.h;
        d.color = color;
        record_->push_back(std::move(d));
    }
    // The radius is given in reference pixels, so it is scaled by k like the rectangle; a negative
    // one counts as square corners.
    const SpriteDraw draw{r.x, r.y, r.w, r.h, color, std::max(0.f, image.cornerRadius) * space.k, space.k};
    // The rectangle is already in output pixels, so a map left by an earlier draw must not apply
    // to it.
    painter_.SetTransform({});
    if (Sprites::Draw(image.sprite, painter_, draw)) return;
    // insert reports true just when the name is new to the set, so a bad name is logged once and
    // not on every frame.
    if (unknownSprites_.insert(image.sprite).second)
        Log::Error("unknown sprite \"" + image.sprite + "\" on " + object.name + ": drawn as a rounded box");
    Sprites::Draw("rounded", painter_, draw);
}

void SceneRenderer::DrawSlider(const Slider& slider, const UiSpace& space) {
    auto* rt = slider.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const OutRect r = ToOut(rt->WorldRect(), space);
    if (!Finite(r.x, r.y, r.w, r.h) || r.w <= 0 || r.h <= 0) return;
    painter_.SetTransform({});
    // Half the height as radius makes both ends full half circles.
    const float radius = r.h * 0.5f;
    painter_.FillRoundedRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, radius, Fill::Solid(slider.backgroundColor));
    // The fill's radius shrinks with a short fill so its corners cannot overlap: on a bar 200 by
    // 20 at 5%, the fill is 10 wide and gets radius 5 instead of 10. At zero nothing is drawn.
    const float filled = r.w * slider.NormalizedValue();
    if (filled > 0)
        painter_.FillRoundedRect({r.x, r.y}, {r.x + filled, r.y + r.h}, std::min(radius, filled * 0.5f),
                                 Fill::Solid(slider.fillColor));
}

void SceneRenderer::DrawInputField(World& world, const InputField& field, const UiSpace& space) {
    auto* rt = field.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const OutRect r = ToOut(rt->WorldRect(), space);
    if (!Finite(r.x, r.y, r.w, r.h) || r.w <= 0 || r.h <= 0) return;
    const UiPointer* pointer = world.FindSystem<UiPointer>();
    // The field's own flag is not enough: the pointer system must name this field too. A true
    // result also means pointer is not null, which the read of Composition below relies on.
    const bool focused = field.focused && pointer && pointer->Focused() == &field;
    const std::string& typed = field.GetText();
    // The placeholder goes away as soon as the field has focus, even before anything is typed.
    const bool placeholder = typed.empty() && !focused && !field.placeholder.empty();
    const std::string& shown = placeholder ? field.placeholder : typed;
    const std::string_view composing = focused ? std::string_view(pointer->Composition()) : std::string_view();
    const int px = static_cast<int>(std::lround(std::clamp(field.fontSize * space.k, 0.f, 1000.f)));
    if (px < TextCache::kMinPixelSize) return;

    const float pad = 18 * space.k;
    // Padding is taken from left and right only; a field narrower than both pads gets an inner
    // width of 0 rather than a negative one.
    const OutRect inner{r.x + pad, r.y, std::max(0.f, r.w - 2 * pad), r.h};
    const PixelRect outerClip = painter_.Clip();
    // Intersecting with the clip already set keeps the field inside whatever area its caller
    // allowed. The return on an empty result comes before SetClip, so there is nothing to restore
    // on that path.
    const PixelRect innerClip = Covering(inner.x, inner.y, inner.w, inner.h).Intersect(outerClip);
    if (innerClip.Empty()) return;
    painter_.SetClip(innerClip);

    const TextCache::Line main = text_.Get(shown, px, false);
    const TextCache::Line extra = text_.Get(composing, px, false);
    // Text being composed is not part of the field's text yet, but it takes room: alignment,
    // overflow and the caret all count both pieces as one line.
    const float width = static_cast<float>(main.width + extra.width);
    const float lineHeight = static_cast<float>(text_.LineSkip(px, false));
    float x = inner.x;
    if (field.alignment == TextAlign::Center) x = inner.x + (inner.w - width) * 0.5f;
    if (field.alignment == TextAlign::Right) x = inner.x + inner.w - width;
    // Overflow overrides the alignment. With inner.x 100, inner.w 300 and a width of 400, a
    // focused field starts at 0 so its end meets the right edge at 400; an unfocused one starts at
    // 100 and shows its beginning.
    if (width > inner.w) x = focused ? inner.x + inner.w - width : inner.x;  // keep the caret in view
    const float y = r.y + (r.h - lineHeight) * 0.5f;
    // The highlight spans the field's own text and leaves out the piece being composed.
    if (focused && !placeholder && field.AllSelected())
        painter_.FillRect({x, y}, {x + static_cast<float>(main.width), y + lineHeight}, Fill::Solid(field.selectionColor));
    DrawLine(main, x, y, placeholder ? field.placeholderColor : field.textColor);
    // The composed piece follows the typed text directly and is underlined near the foot of the
    // line, at least one pixel thick, to tell it from entered text.
    if (extra.Drawable()) {
        const float ex = x + static_cast<float>(main.width);
        DrawLine(extra, ex, y, field.textColor);
        painter_.FillRect({ex, y + lineHeight * 0.92f}, {ex + static_cast<float>(extra.width), y + lineHeight * 0.92f + std::max(1.f, 2 * space.k)},
                          Fill::Solid(field.textColor));
    }
    // The caret shows for the first 0.6 of each whole step of clock_: visible at 12.3, hidden at
    // 12.7. It stands after the composed piece, where the next character goes.
    if (focused && std::fmod(clock_, 1.0) < 0.6) {
        const float cx = x + width + std::max(1.f, space.k);
        painter_.FillRect({cx, y + lineHeight * 0.12f}, {cx + std::max(2.f, 3 * space.k), y + lineHeight * 0.88f},
                          Fill::Solid(field.textColor));
    }
    // Put back the caller's clip; otherwise later widgets would be cut to this field.
    painter_.SetClip(outerClip);
}

void SceneRenderer::DrawFocusRing(World& world, const UiSpace& space) {
    UiFocus* focus = world.FindSystem<UiFocus>();
    GameObject* target = focus ? focus->RingTarget() : nullptr;
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    const OutRect r = ToOut(rt->WorldRect(), space);
    if (!Finite(r.x, r.y, r.w, r.h) || r.w <= 0 || r.h <= 0) return;
    float corner = 0;
    // With several Images on the object the last one's radius is used; with none the corner stays
    // 0.
    for (const auto& c : target->Components())
        if (auto* image = dynamic_cast<const Image*>(c.get())) corner = std::max(0.f, image->cornerRadius);
    // A bold ring that breathes a little, so the eye finds it, with a thin outer edge that keeps
    // it readable on light cards and bright skies alike.
    const float k = space.k;
    // The minimum widths keep both strokes visible when the canvas is scaled down.
    const float width = std::max(3.f, 9 * k), edge = std::max(1.5f, 3.5f * k);
    // The sine is mapped to 0..1, so the free space swings between 8 and 11 reference pixels. Half
    // the stroke width is added because the path is the middle of the stroke: at k 1 the gap runs
    // from 12.5 to 15.5.
    const float gap = (8 + 3 * static_cast<float>(0.5 + 0.5 * std::sin(clock_ * 5.0))) * k + width * 0.5f;
    auto ring = [&](float offset, float strokeWidth, Color color) {
        // Adding the offset to the corner keeps the ring parallel to the widget's outline. The cap
        // is half the shorter side of the grown rectangle, beyond which the corners would overlap.
        const float radius = std::min(corner * k + offset, std::min(r.w, r.h) * 0.5f + offset);
        const std::vector<Vector2> path =
            painter_.RoundedRectPath({r.x - offset, r.y - offset}, {r.x + r.w + offset, r.y + r.h + offset}, radius);
        painter_.Stroke(path.data(), static_cast<int>(path.size()), strokeWidth, color, true);
    };
    painter_.SetTransform({});
    // The edge's middle lies half of both widths further out, less half a pixel, so the two
    // strokes overlap and leave no seam. The main ring comes second and covers that overlap.
    ring(gap + (width + edge) * 0.5f - 0.5f, edge, focus->ringEdge);
    ring(gap, width, focus->ringColor);
}

void SceneRenderer::DrawModelView(World& world, const ModelView& view, const UiSpace& space) {
    auto* rt = view.gameObject().GetComponent<RectTransform>();
    RenderRegistry* registry = RenderRegistry::Find(world);
    if (!rt || !registry) return;
    // With no root set, the view shows what hangs under its own object. A root that was set but
    // gives no object draws nothing; it does not fall back to the view's object.
    GameObject* root = view.root.handle() ? view.root.get() : &view.gameObject();
    if (!root) return;
    const OutRect r = ToOut(rt->WorldRect(), space);
    if (!Finite(r.x, r.y, r.w, r.h) || r.w <= 0 || r.h <= 0) return;
    const PixelRect outerClip = painter_.Clip();
    const PixelRect clip = Covering(r.x, r.y, r.w, r.h).Intersect(outerClip);
    if (clip.Empty()) return;

    // The list is a member reused between calls, so it must be emptied before this view's
    // renderers are gathered.
    modelSorted_.clear();
    // A renderer must pass all three tests: active, on the view's layer, and at or below the root.
    for (ShapeRenderer* renderer : registry->renderers)
        if (renderer->IsActiveAndEnabled() && renderer->EffectiveLayer() == view.layer &&
            IsUnder(renderer->transform(), root->transform()))
            modelSorted_.push_back(renderer);
    if (modelSorted_.empty()) return;

    const float height = view.viewHeight > 0 ? view.viewHeight : 2.4f;
    // The view height fills the rectangle's height; the width has no say in the scale, so a wider
    // rectangle shows more of the world sideways.
    const float ppu = r.h / height;
    const Vector3 center = root->transform().TransformPoint(Vector3(view.viewCenter));
    // Flips y and puts the centre in the middle of the rectangle. For a rectangle at (100, 50)
    // sized 200 by 240 and height 2.4, ppu is 100; a centre at (1, 2) gives offsets 100 and 370
    // and lands on (200, 170).
    const Affine2D toRect{ppu, 0, 0, -ppu, r.x + r.w * 0.5f - center.x * ppu, r.y + r.h * 0.5f + center.y * ppu};
    painter_.SetClip(clip);
    DrawRenderers(modelSorted_, toRect, {}, 0);
    painter_.SetClip(outerClip);
}

void SceneRenderer::DrawLine(const TextCache::Line& line, float x, float y, Color color) {
    if (!line.Drawable() || !std::isfinite(x) || !std::isfinite(y)) return;
    // Tested after conversion, so an alpha too faint for 8 bits is skipped as well.
    const Rgba8 c = ToRgba8(color);
    if (c.a == 0) return;
    // The position is rounded to whole pixels and the size is the line's own, so glyphs are copied
    // without scaling or blurring. The clamp keeps the conversion to int in range.
    const SDL_Rect dst{static_cast<int>(std::lround(std::clamp(x, -1e6f, 1e6f))),
                       static_cast<int>(std::lround(std::clamp(y, -1e6f, 1e6f))), line.width, line.height};
    if (line.surface) {
        if (surfaceTarget_) surfaceTarget_->DrawText(line.surface, dst.x, dst.y, c);
        return;
    }
    // The line is fetched without a colour and tinted here, so one line can serve as shadow,
    // outline and fill. The tint stays on the texture, so both values are set before each copy.
    SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line.texture, c.a);
    SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
}

// For text that does not wrap: returns the size at which its widest line fits, but not below half
// of px or the cache's minimum. At that floor the line may still be too wide, and DrawText
// shortens it.
int SceneRenderer::FittingSize(std::string_view text, int px, bool bold, float width) {
    const auto widestAt = [&](int size) {
        int widest = 0;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
            // Empty stretches, such as the one between \r and \n, have no width to measure.
            if (end > start) widest = std::max(widest, text_.Get(text.substr(start, end - start), size, bold).width);
            start = end + 1;
        }
        return static_cast<float>(widest);
    };
    const float widest = widestAt(px);
    if (widest <= width) return px;
    const int smallest = std::max(px / 2, TextCache::kMinPixelSize);
    // A first guess in proportion: px 40 with a widest line of 500 in a width of 300 gives 24. A
    // width of 100 would give 8 and is raised to the floor, 20 if the cache's minimum allows.
    int size = std::max(static_cast<int>(static_cast<float>(px) * width / widest), smallest);
    // Glyphs do not scale exactly with the size: a line a pixel too wide would lose its end.
    while (size > smallest && widestAt(size) > width) --size;
    return size;
}

// Calls visit for every line in order, blank ones included, because they take up height too. A
// maxWidth of 0 means no wrapping. Measuring and drawing both go through here, so they break lines
// alike.
template <class Visit>
void SceneRenderer::ForEachLine(std::string_view text, int px, bool bold, int maxWidth, Visit&& visit) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (maxWidth > 0 && !raw.empty() && text_.Get(raw, px, bold).width > maxWidth) {
            // The parts live only as long as this loop, so visit must not keep the view it is
            // given.
            for (const std::string& part : text_.Wrap(raw, px, bold, maxWidth)) visit(std::string_view(part));
        } else {
            visit(raw);
        }
        if (end == std::string_view::npos) break;
        // Step over \r\n as one break: in "a\r\nb" the break is found at 1 and the next line
        // starts at 3. A break at the very end yields one more, empty line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// A wrapping text keeps its size while its lines fit the box; else it gets smaller, down to half,
// until they do (a long translation on two lines in a box made for one).
int SceneRenderer::WrappedFittingSize(std::string_view text, int px, bool bold, OutRect box) {
    const int smallest = std::max(px / 2, TextCache::kMinPixelSize);
    // Each step takes a tenth off, rounded down, so the size strictly falls until it meets the
    // floor: 40, 36, 32, 28, 25, 22, 20. Lines are broken anew at each size.
    for (int size = px;; size = std::max(smallest, size * 9 / 10)) {
        int lines = 0, widest = 0;
        ForEachLine(text, size, bold, std::max(1, static_cast<int>(box.w)), [&](std::string_view line) {
            ++lines;
            if (!line.empty()) widest = std::max(widest, text_.Get(line, size, bold).width);
        });
        const float height = static_cast<float>(text_.LineSkip(size, bold) * lines);
        // The height may be over by a pixel. The width is tested as well because a line may come
        // back from wrapping still too wide. At the floor the size is returned whether it fits or
        // not.
        if (size <= smallest || (height <= box.h + 1 && static_cast<float>(widest) <= box.w)) return size;
    }
}

// Drops characters from the end and measures again with the ellipsis each time, until it fits. If
// nothing fits, the ellipsis alone is returned, even where it is wider than the box.
std::string SceneRenderer::Ellipsized(std::string_view line, int px, bool bold, float width) {
    std::string text(line);
    if (line.empty() || static_cast<float>(text_.Get(text, px, bold).width) <= width) return text;
    static constexpr std::string_view kEllipsis = "\u2026";
    while (!text.empty()) {
        // Drop one UTF-8 code point: its continuation bytes, then its lead byte.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
        const std::string candidate = text + std::string(kEllipsis);
        if (static_cast<float>(text_.Get(candidate, px, bold).width) <= width) return candidate;
    }
    return std::string(kEllipsis);
}

void SceneRenderer::DrawText(std::string_view text, OutRect box, const TextStyle& style, float k) {
    if (text.empty() || !Finite(box.x, box.y, box.w, box.h) || !std::isfinite(k)) return;
    int px = static_cast<int>(std::lround(std::clamp(style.fontSize * k, 0.f, 1000.f)));
    if (px < TextCache::kMinPixelSize) return;
    // DrawLine goes straight to SDL or the surface target and not through painter_, so shapes
    // painter_ still holds must go out first or they could land on top of the words.
    painter_.Flush();
    const bool bold = style.bold;
    // The size must be final before lines are counted, since wrapping, line height and vertical
    // centring all depend on it.
    if (style.shrinkToFit && box.w >= 1)
        px = style.wrap ? WrappedFittingSize(text, px, bold, box) : FittingSize(text, px, bold, box.w);
    // At least 1, because 0 would tell ForEachLine not to wrap at all.
    const int maxWidth = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    auto forEachLine = [&](auto&& visit) { ForEachLine(text, px, bold, maxWidth, visit); };
    // A first pass just counts the lines: the block is centred in the box, so its height is needed
    // before the first line is placed. Two lines of 30 in a box 100 high start 20 below its top.
    int count = 0;
    forEachLine([&](std::string_view) { ++count; });
    const float skip = static_cast<float>(text_.LineSkip(px, bold));
    float y = box.y + (box.h - skip * static_cast<float>(count)) * 0.5f;
    lastText_.inkY = y;
    lastText_.inkH = skip * static_cast<float>(count);
    // The ink starts inside out, left at the box's right edge and right at its left edge, so the
    // min and max in the loop close in on the lines.
    lastText_.inkX = box.x + box.w;
    float inkRight = box.x;
    const float shadowOffset = std::max(1.f, std::round(2.5f * k));
    forEachLine([&](std::string_view lineText) {
        TextCache::Line line = text_.Get(lineText, px, bold);
        // A line that still does not fit at the smallest size is cut short rather than run out.
        std::string cut;  // built only for such a line, not for every line of every frame
        if (style.shrinkToFit && !lineText.empty() && static_cast<float>(line.width) > box.w) {
            cut = Ellipsized(lineText, px, bold, box.w);
            // Fetch the shortened line, so that alignment and ink below use its width and not the
            // full one's.
            line = text_.Get(cut, px, bold);
        }
        float x = box.x;
        if (style.alignment == TextAlign::Center) x = box.x + (box.w - static_cast<float>(line.width)) * 0.5f;
        if (style.alignment == TextAlign::Right) x = box.x + box.w - static_cast<float>(line.width);
        lastText_.inkX = std::min(lastText_.inkX, x);
        inkRight = std::max(inkRight, x + static_cast<float>(line.width));
        lastText_.cut = lastText_.cut || (!cut.empty() && cut.size() != lineText.size());
        // Shadow, outline and fill are drawn in this order because each covers the one before. The
        // shadow's alpha follows the text's, so a fading text takes its shadow along.
        if (style.shadow) DrawLine(line, x + shadowOffset, y + shadowOffset, {0, 0, 0, 0.35f * style.color.a});
        if (style.outline.a > 0) {
            const float o = std::max(1.f, std::round(2.5f * k));
            // The rim is the same line drawn eight times, shifted to the sides and corners, with
            // the fill then laid over the middle.
            for (const auto& [dx, dy] : {std::pair{-o, 0.f}, {o, 0.f}, {0.f, -o}, {0.f, o}, {-o, -o}, {o, -o}, {-o, o}, {o, o}})
                DrawLine(line, x + dx, y + dy, style.outline);
        }
        DrawLine(line, x, y, style.color);
        y += skip;
    });
    lastText_.inkW = std::max(0.f, inkRight - lastText_.inkX);
}

} // namespace mk
