/*
 * Draws one World into an SDL renderer by turning its cameras, shape renderers and canvases into
 * Painter calls, back to front. Draw works out the letterboxed viewport, paints the main camera's
 * world and its world-space canvases, then the screen canvases, the focus ring and a showing ad,
 * and flushes last. DrawWorld and DrawCanvases filter the registry's lists into member vectors
 * kept between frames, sort them, and place the entries through an affine transform or a UiSpace.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/AdsSystem.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/MotionSmoothing.h"
#include "platform/render/ParallaxLayer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/ShapeDraw.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SurfacePaintTarget.h"
#include "platform/render/WorldAffine.h"
#include "platform/ui/Canvas.h"

namespace mk {
namespace {

// An enabled canvas anywhere above makes this one nested, and DrawCanvases then leaves it out of
// its own list. A disabled canvas above does not count.
bool InsideAnotherCanvas(const Canvas& canvas) {
    for (Transform* p = canvas.transform().GetParent(); p; p = p->GetParent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>(); c && c->IsEnabled()) return true;
    return false;
}

// Lower sortingOrder comes first and so ends up underneath; equal orders fall back to
// drawSequence, because std::sort alone may reorder ties. Order and sequence pairs (0, 7), (0, 3),
// (-1, 9) are drawn as 9, 3, 7.
template <class T>
void SortForDrawing(std::vector<T*>& list) {
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->drawSequence < b->drawSequence;
    });
}

} // namespace

// target_ is declared before painter_, which keeps a reference to it, so the two members must stay
// in that order. surfaceTarget_ is a second, non-owning pointer to the same target, null without a
// surface.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, bool software, SDL_Surface* surface)
    : renderer_(renderer),
      target_(surface ? std::unique_ptr<PaintTarget>(std::make_unique<SurfacePaintTarget>(renderer, surface))
                      : std::unique_ptr<PaintTarget>(std::make_unique<SdlPaintTarget>(renderer))),
      surfaceTarget_(surface ? static_cast<SurfacePaintTarget*>(target_.get()) : nullptr),
      painter_(*target_, software || surface),
      text_(renderer, surface != nullptr) {}

bool SceneRenderer::Init(std::string* error) { return text_.Init(error); }

void SceneRenderer::Draw(World& world) {
    world.PrepareDraw();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Letterbox lb = Letterbox::For(w, h);
    lb.ApplyTo(world);
    const PixelRect vp = lb.Viewport();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Clearing is needed only where the viewport leaves part of the output uncovered; the fills
    // below cover the rest.
    if (vp.x > 0 || vp.y > 0 || vp.w < w || vp.h < h) {  // black bars
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    painter_.SetClip(vp);
    painter_.SetTransform({});
    clock_ = world.Clock().unscaledTime;

    Camera* camera = Camera::MainOf(world);
    if (camera) {
        DrawWorld(world, *camera, lb);
    } else {
        // With no camera nothing else paints a background, so black keeps the previous frame from
        // showing behind the canvases.
        painter_.FillRect({static_cast<float>(vp.x), static_cast<float>(vp.y)},
                          {static_cast<float>(vp.x + vp.w), static_cast<float>(vp.y + vp.h)}, Fill::Solid({0, 0, 0, 1}));
    }
    DrawCanvases(world, false, camera, lb);
    // Reference y grows upwards while output y grows down, so the origin sits at the bottom of the
    // reference area: y = 0 lands there and y = kReferenceHeight lands on lb.y.
    DrawFocusRing(world, {lb.x, lb.y + RectTransform::kReferenceHeight * lb.scale, lb.scale});
    if (AdsSystem* ads = world.FindSystem<AdsSystem>()) {
        const AdVideoView video = ads->Video();
        if (video.showing) DrawAdsOverlay(video, {lb.x, lb.y + RectTransform::kReferenceHeight * lb.scale, lb.scale});
    }
    // Finish must follow the last draw call, since a target may hold runs back until then, as
    // PixelRaster does.
    painter_.Flush();
    target_->Finish();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawWorld(World& world, const Camera& camera, const Letterbox& lb) {
    const PixelRect vp = lb.Viewport();
    painter_.SetTransform({});
    painter_.FillRect({static_cast<float>(vp.x), static_cast<float>(vp.y)},
                      {static_cast<float>(vp.x + vp.w), static_cast<float>(vp.y + vp.h)}, Fill::Solid(camera.backgroundColor));

    RenderRegistry* registry = RenderRegistry::Find(world);
    if (!registry) return;
    // Output pixels per world unit: a reference area 720 output pixels tall showing 10 units gives
    // 72. With cx = 640 and cam.x = 2 the view's x offset is 640 - 144 = 496, so world x = 2 lands
    // on the centre, 640.
    const float ppu = RectTransform::kReferenceHeight * lb.scale / camera.VisibleHeight();
    const Vector3 cam = camera.transform().GetPosition();
    const float cx = lb.x + RectTransform::kReferenceWidth * 0.5f * lb.scale;
    const float cy = lb.y + RectTransform::kReferenceHeight * 0.5f * lb.scale;
    const Affine2D view{ppu, 0, 0, -ppu, cx - cam.x * ppu, cy + cam.y * ppu};

    sorted_.clear();
    for (ShapeRenderer* r : registry->renderers) {
        if (!r->IsActiveAndEnabled() || !camera.cullingMask.Contains(r->EffectiveLayer())) continue;
        const ShapeRenderer::Ancestry& up = r->FindAncestry(registry->structureEpoch);
        if (Canvas* c = up.canvas.get(); c && !c->worldSpace) continue;  // a model in a UI slot
        sorted_.push_back(r);
    }
    MotionSmoothing* smoothing = world.FindSystem<MotionSmoothing>();
    if (smoothing) smoothing->BeginDraw();
    // Set only around this call, so the pointer does not outlive the pass and renderers drawn
    // elsewhere get no smoothing offset.
    smoothing_ = smoothing;
    DrawRenderers(sorted_, view, cam.xy(), registry->structureEpoch);
    smoothing_ = nullptr;
    DrawCanvases(world, true, &camera, lb);
}

void SceneRenderer::DrawRenderers(std::vector<ShapeRenderer*>& list, const Affine2D& view, Vector2 camera,
                                  std::uint64_t parallaxEpoch) {
    SortForDrawing(list);
    for (ShapeRenderer* r : list) {
        Affine2D local = LocalToWorld2D(r->transform());
        // The epoch doubles as a switch: the registry's starts at 1, so 0 is free to mean no
        // parallax and no smoothing.
        if (parallaxEpoch) {
            const ShapeRenderer::Ancestry& up = r->FindAncestry(parallaxEpoch);
            if (ParallaxLayer* layer = up.parallax.get()) {
                // Factor 1 leaves a layer fixed in the world and 0 makes it travel with the
                // camera. At 0.25 with the camera at x = 8 it shifts by 6, so it slides only 2
                // units across the view. A factor that is not finite shifts nothing.
                const float follow = 1 - layer->factor;
                if (std::isfinite(follow)) {
                    local.tx += camera.x * follow;
                    local.ty += camera.y * follow;
                }
            }
            if (smoothing_ && up.body) {
                const Vector2 offset = smoothing_->OffsetFor(up.body.get());
                local.tx += offset.x;
                local.ty += offset.y;
            }
        }
        painter_.SetTransform(view.Compose(local));
        DrawShapes(painter_, *r, scratch_);
    }
    painter_.SetTransform({});
}

void SceneRenderer::DrawCanvases(World& world, bool worldSpace, const Camera* camera, const Letterbox& lb) {
    RenderRegistry* registry = RenderRegistry::Find(world);
    if (!registry) return;
    canvases_.clear();
    for (Canvas* c : registry->canvases) {
        if (!c->IsActiveAndEnabled() || c->worldSpace != worldSpace || InsideAnotherCanvas(*c)) continue;
        // The culling mask applies to world-space canvases only; screen canvases ignore it.
        if (worldSpace && camera && !camera->cullingMask.Contains(c->gameObject().GetLayer())) continue;
        canvases_.push_back(c);
    }
    SortForDrawing(canvases_);
    // Drawing runs no game code, so the list stays valid.
    for (Canvas* c : canvases_) {
        UiSpace space{lb.x, lb.y + RectTransform::kReferenceHeight * lb.scale, lb.scale};
        if (worldSpace) {
            if (!camera) continue;
            const float ppu = RectTransform::kReferenceHeight * lb.scale / camera->VisibleHeight();
            const Vector3 cam = camera->transform().GetPosition();
            const float cx = lb.x + RectTransform::kReferenceWidth * 0.5f * lb.scale;
            const float cy = lb.y + RectTransform::kReferenceHeight * 0.5f * lb.scale;
            const Affine2D toWorld = LocalToWorld2D(c->transform());
            // The length of the transformed x axis, which a rotation does not change. Only this
            // uniform scale and the position reach the UiSpace, so the canvas is drawn upright.
            const float scale = std::sqrt(toWorld.m00 * toWorld.m00 + toWorld.m10 * toWorld.m10);
            // World units per reference pixel: scale 2 at 100 pixels per unit gives 0.02, and with
            // 72 output pixels per unit k becomes 1.44. Zero or negative pixelsPerUnit falls back
            // to 100, which also avoids a division by zero.
            const float unitsPerPixel = scale / (c->pixelsPerUnit > 0 ? c->pixelsPerUnit : 100.f);
            // The layout point that sits on the canvas's world position: its RectTransform's
            // pivot, or the middle of the reference area without one. Subtracting it below makes
            // exactly this point land where the view puts the transform.
            Vector2 origin{RectTransform::kReferenceWidth * 0.5f, RectTransform::kReferenceHeight * 0.5f};
            if (auto* rt = c->gameObject().GetComponent<RectTransform>()) {
                const Rect r = rt->WorldRect();
                origin = {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
            }
            space.k = unitsPerPixel * ppu;
            space.ax = cx + (toWorld.tx - origin.x * unitsPerPixel - cam.x) * ppu;
            space.ay = cy - (toWorld.ty - origin.y * unitsPerPixel - cam.y) * ppu;
            // A transform or camera that yields infinity or NaN drops this canvas alone; the
            // others are still drawn.
            if (!std::isfinite(space.k) || !std::isfinite(space.ax) || !std::isfinite(space.ay)) continue;
        }
        DrawNode(world, c->gameObject(), space);
    }
}

} // namespace mk
