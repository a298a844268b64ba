#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/FrameSystem.h"
#include "platform/render/Picture.h"
#include "platform/window/WindowInput.h"

namespace mk {

class World;

// How the window puts a frame on screen: the game's own raster into one streaming texture,
// or the renderer's triangles (SDL_RenderGeometry). By default the raster with SDL's software
// renderer and the triangles with an accelerated one, which a GPU draws.
enum class FramePath { ByRenderer, Raster, Triangles };

struct WindowOptions {
    std::string title = "Maneken Race";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool softwareRenderer = false;  // SDL's software renderer even where a GPU is there
    std::string screenshotDir;      // where F12 saves (the data folder)
    FramePath framePath = FramePath::ByRenderer;
};

// What the last shown frame cost: drawn and handed to the renderer, then presented.
struct WindowFrameTimes {
    double drawSeconds = 0;
    double presentSeconds = 0;
    std::chrono::steady_clock::time_point presentedAt;  // when the present returned
};

// The game's window as a frame system: SDL events in frame step 1 (keys, pointer and touch
// into the UI, text input only while a field has focus), the world drawn in step 12 and shown
// at the display's rate. Resizable and high-DPI aware; F11 toggles fullscreen; F12 saves a
// screenshot. While minimised or unfocused the game's time stands still.
class Window : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::Window; }
    // Opens the window and adds it to `world`'s systems. On failure logs one error line
    // ("no display: …" when there is none) and returns null with that line in `error`.
    static Window* Open(World& world, const WindowOptions& options, std::string* error = nullptr);
    ~Window() override;

    // A message box that waits for the player's OK, over `over` when given, else on its own
    // (only where there is a display). False when none could be shown.
    static bool ShowMessage(const std::string& title, const std::string& text, const Window* over = nullptr);

    // Escape or the back key while no input field has focus and nothing shown has a back action
    // (UiFocus); content opens its pause dialog. (The same key also presses "Cancel".)
    std::function<void()> onEscape;
    // Escape goes to onEscape before any widget's back action (watching a replay, Escape leaves).
    bool escapeFirst = false;
    // F11; without a handler the window toggles fullscreen itself.
    std::function<void()> onToggleFullscreen;

    // Runs frames with the real frame time until the window is closed or RequestQuit.
    void Run();
    bool QuitRequested() const;
    void RequestQuit();

    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    WindowInput& Keys();
    // Drawing size in pixels (more than the window's size on high-DPI screens).
    int OutputWidth() const;
    int OutputHeight() const;
    const std::string& RendererName() const;
    // True when frames go through the game's raster (see FramePath).
    bool DrawsByRaster() const;
    const WindowFrameTimes& LastFrameTimes() const;

    // Draws the world now, shows it and keeps a copy; false with the reason.
    bool CaptureFrame(Picture& out, std::string* error = nullptr);
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    void PlatformEvents(double realDeltaSeconds) override;
    void Render() override;
    bool HoldsGame() const override;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
