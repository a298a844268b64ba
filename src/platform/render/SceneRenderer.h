#pragma once
// Private to the engine layer: includes SDL.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/SdlPaintTarget.h"
#include "platform/render/TextCache.h"
#include "platform/render/UiAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mk {

class Camera;
class Canvas;
class GameObject;
class Image;
class InputField;
class ModelView;
class MotionSmoothing;
class Slider;
class ShapeRenderer;
class SurfacePaintTarget;
class World;
struct AdVideoView;
struct Letterbox;

// Draws one World into an SDL renderer: the main camera's background and world renderers,
// world-space canvases, screen canvases, the rewarded-video cover. The same code serves a
// window and a software surface.
class SceneRenderer {
public:
    // `software`: the renderer draws on the CPU; with `surface` (its target) shapes are written
    // into the surface directly.
    SceneRenderer(SDL_Renderer* renderer, bool software, SDL_Surface* surface = nullptr);
    // Loads the fonts; false with the reason.
    bool Init(std::string* error);
    void Draw(World& world);
    // The renderer's textures were lost (device reset).
    void LoseTextures() { text_.Clear(); }
    // While set, every canvas widget drawn is listed here, in drawing order (for the audit).
    void RecordInto(std::vector<DrawnWidget>* list) { record_ = list; }

private:
    // Reference pixels (y up) to output pixels: x' = ax + x·k, y' = ay − y·k.
    struct UiSpace {
        float ax = 0, ay = 0, k = 1;
        PixelRect ToOutput(const Rect& r) const;
        Affine2D Transform() const { return Affine2D::ScaleTranslate(k, -k, ax, ay); }
    };
    struct OutRect {
        float x = 0, y = 0, w = 0, h = 0;
    };
    struct TextStyle {
        float fontSize = 48;  // reference pixels
        Color color{1, 1, 1, 1};
        TextAlign alignment = TextAlign::Center;
        bool bold = false;
        bool shadow = false;
        bool wrap = true;
        bool shrinkToFit = false;
        Color outline{0, 0, 0, 0};  // drawn round every glyph when not clear
    };

    void DrawWorld(World& world, const Camera& camera, const Letterbox& lb);
    // `parallaxEpoch` 0 draws without parallax (model views).
    void DrawRenderers(std::vector<ShapeRenderer*>& list, const Affine2D& view, Vector2 cameraPosition,
                       std::uint64_t parallaxEpoch);
    void DrawCanvases(World& world, bool worldSpace, const Camera* camera, const Letterbox& lb);
    void DrawNode(World& world, GameObject& object, const UiSpace& space);
    void DrawImage(GameObject& object, const Image& image, const UiSpace& space);
    void DrawSlider(const Slider& slider, const UiSpace& space);
    void DrawInputField(World& world, const InputField& field, const UiSpace& space);
    void DrawModelView(World& world, const ModelView& view, const UiSpace& space);
    void DrawAdsOverlay(const AdVideoView& video, const UiSpace& space);
    void DrawFocusRing(World& world, const UiSpace& space);
    // Lines of `text` centred vertically in `box` (output pixels).
    // The largest size up to `px` at which every line of `text` fits `width` (at least half).
    int FittingSize(std::string_view text, int px, bool bold, float width);
    int WrappedFittingSize(std::string_view text, int px, bool bold, OutRect box);
    // Calls `visit` with every line of `text` after its breaks and, when `maxWidth` > 0, wrapping.
    template <class Visit>
    void ForEachLine(std::string_view text, int px, bool bold, int maxWidth, Visit&& visit);
    std::string Ellipsized(std::string_view line, int px, bool bold, float width);
    void DrawText(std::string_view text, OutRect box, const TextStyle& style, float k);
    void DrawLine(const TextCache::Line& line, float x, float y, Color color);
    OutRect ToOut(const Rect& r, const UiSpace& space) const;

    SDL_Renderer* renderer_;
    std::unique_ptr<PaintTarget> target_;
    SurfacePaintTarget* surfaceTarget_;  // target_ when drawing straight into a surface
    Painter painter_;
    TextCache text_;
    std::vector<DrawnWidget>* record_ = nullptr;
    DrawnWidget lastText_;  // the ink of the last DrawText
    double clock_ = 0;
    const MotionSmoothing* smoothing_ = nullptr;  // for the main camera's renderers
    std::vector<ShapeRenderer*> sorted_;
    std::vector<ShapeRenderer*> modelSorted_;
    std::vector<Canvas*> canvases_;
    std::vector<Vector2> scratch_;
    std::set<std::string, std::less<>> unknownSprites_;
};

} // namespace mk
