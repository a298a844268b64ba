#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace mk {

class World;

// Renders a World with SDL's software renderer into memory: no window and no display needed,
// and the same pixels on every machine. Keeps its fonts and text between frames.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with Error()) when the surface or the fonts could not be set up.
    bool Ok() const;
    const std::string& Error() const;
    int Width() const;
    int Height() const;

    // Draws the world's current frame.
    bool Render(World& world);
    // What the last Render drew.
    Picture Read() const;
    // The same pixels (ARGB8888) written into rows of `pitch` bytes at `pixels`, such as a
    // locked streaming texture.
    void CopyPixelsTo(void* pixels, int pitch) const;
    // From now on draws straight into `pixels` (rows of `pitch` bytes, Width() x Height(), such
    // as a locked streaming texture), which the caller keeps valid while it draws; null draws
    // into the renderer's own memory again. False, changing nothing, where `pitch` is not that
    // of its own rows.
    bool DrawInto(void* pixels, int pitch);
    // The faults AuditDrawnUi finds in the world's current frame, drawn at this size.
    std::vector<std::string> Audit(World& world);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

inline constexpr int kScreenshotWidth = 1280;
inline constexpr int kScreenshotHeight = 720;

// The world's current frame as a PNG file; false with the reason.
bool SaveScreenshot(World& world, const std::string& path, std::string* error = nullptr, int width = kScreenshotWidth,
                    int height = kScreenshotHeight);
// The same for the current world.
bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

} // namespace mk
