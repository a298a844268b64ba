/*
 * Renders a World off screen into 32-bit ARGB memory and hands the pixels out as a Picture, a raw
 * copy or a PNG file. The constructor builds the memory, surface, renderer and scene in that
 * order; the scene stays null if a step fails, which is what Ok reports. Drawing and reading both
 * go through the surface's pixel pointer, so DrawInto redirects them together.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/World.h"
#include "platform/render/SceneRenderer.h"

namespace mk {

// The surface borrows the memory of own, so that vector must not be resized while the surface
// lives.
struct OffscreenRenderer::Impl {
    std::vector<std::uint32_t> own;  // the pixels, unless DrawInto points the surface elsewhere
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    std::string error;

    ~Impl() {
        scene.reset();  // its textures belong to the renderer
        // The renderer draws into the surface, so it goes first. Freeing the surface leaves the
        // pixels alone, as SDL did not allocate them.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    // Zero or negative sizes become 1, so the buffer is never empty, and the upper limit caps it
    // at 8192 x 8192 x 4 bytes, 256 MiB.
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    impl_->own.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Memory of its own, not SDL's, so that DrawInto can point the surface at another's rows.
    impl_->surface = SDL_CreateRGBSurfaceWithFormatFrom(impl_->own.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    // A failed surface leaves the renderer null too, so both failures end here.
    if (!impl_->renderer) {
        impl_->error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return;
    }
    auto scene = std::make_unique<SceneRenderer>(impl_->renderer, true, impl_->surface);
    if (!scene->Init(&impl_->error)) return;
    impl_->scene = std::move(scene);
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Ok() const { return impl_->scene != nullptr; }
const std::string& OffscreenRenderer::Error() const { return impl_->error; }
int OffscreenRenderer::Width() const { return impl_->surface ? impl_->surface->w : 0; }
int OffscreenRenderer::Height() const { return impl_->surface ? impl_->surface->h : 0; }

bool OffscreenRenderer::Render(World& world) {
    if (!Ok()) return false;
    impl_->scene->Draw(world);
    // SDL may queue render commands; flushing carries them out before anyone reads the pixels.
    SDL_RenderFlush(impl_->renderer);
    return true;
}

// Draws a real frame, so the pixels change as well. The recorder is cleared afterwards because the
// list is local. If setup failed, its reason is returned as the only entry.
std::vector<std::string> OffscreenRenderer::Audit(World& world) {
    if (!Ok()) return {Error()};
    std::vector<DrawnWidget> drawn;
    impl_->scene->RecordInto(&drawn);
    impl_->scene->Draw(world);
    impl_->scene->RecordInto(nullptr);
    return AuditDrawnUi(drawn, static_cast<float>(Width()), static_cast<float>(Height()));
}

Picture OffscreenRenderer::Read() const {
    Picture picture;
    SDL_Surface* s = impl_->surface;
    if (!s || !Ok()) return picture;
    picture.width = s->w;
    picture.height = s->h;
    picture.pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    CopyPixelsTo(picture.pixels.data(), s->w * 4);
    return picture;
}

bool OffscreenRenderer::DrawInto(void* pixels, int pitch) {
    SDL_Surface* s = impl_->surface;
    // The surface's pitch stays fixed at width x 4, so a width of 1280 accepts only 5120. Null
    // pixels skip the pitch check.
    if (!s || !Ok() || (pixels && pitch != s->pitch)) return false;
    s->pixels = pixels ? pixels : impl_->own.data();
    return true;
}

void OffscreenRenderer::CopyPixelsTo(void* pixels, int pitch) const {
    SDL_Surface* s = impl_->surface;
    if (!s || !Ok()) return;
    SDL_LockSurface(s);
    const auto rowBytes = static_cast<std::size_t>(s->w) * 4;
    if (pitch == s->pitch) {
        // The last row is copied without its padding, so the destination may end right after its
        // last pixel.
        std::memcpy(pixels, s->pixels, rowBytes + static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h - 1));
    } else {
        // Differing pitches go row by row, leaving any padding in the destination untouched.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(static_cast<unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                        static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, rowBytes);
    }
    SDL_UnlockSurface(s);
}

// Sets up a renderer for this one call, fonts included; repeated captures are cheaper through one
// kept OffscreenRenderer.
bool SaveScreenshot(World& world, const std::string& path, std::string* error, int width, int height) {
    OffscreenRenderer offscreen(width, height);
    if (!offscreen.Ok()) {
        if (error) *error = offscreen.Error();
        return false;
    }
    offscreen.Render(world);
    return offscreen.Read().SavePng(path, error);
}

bool SaveScreenshot(const std::string& path, std::string* error) {
    World* world = World::Current();
    if (!world) {
        if (error) *error = "no world to take a screenshot of";
        return false;
    }
    return SaveScreenshot(*world, path, error);
}

} // namespace mk
