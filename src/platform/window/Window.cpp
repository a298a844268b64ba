/*
 * Opens the game's SDL window, passes its events to the interface and the key handling, and puts
 * frames on screen. A frame is drawn either by SceneRenderer's triangles or by a raster whose
 * pixels go through a streaming texture; Open chooses, and DrawFrame can fall back from raster to
 * triangles later. Run calls the world's DisplayFrame until the quit flag is set, while
 * PlatformEvents takes input and Render draws and presents. The world owns the window once Open
 * has added it.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Letterbox.h"
#include "platform/render/MotionSmoothing.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"
#include "platform/window/Gamepads.h"
#include "platform/window/WebPage.h"

namespace mk {

namespace {

// The last SDL user out also lets SDL release what it keeps for the process (its D-Bus link).
void QuitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL counts the users of each subsystem, so open game controllers keep it running; whichever
    // of the two goes last makes this call.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace

struct Window::Impl {
    World& world;
    WindowOptions options;
    WindowInput input;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;    // the triangle path
    std::unique_ptr<OffscreenRenderer> raster;  // the raster path, at the output's size
    SDL_Texture* frame = nullptr;            // the raster's pixels, uploaded once a frame
    // DrawFrame clears this when the raster cannot be made at a new size, and nothing sets it
    // again, so the fallback lasts as long as the window.
    bool byRaster = false;
    WindowFrameTimes times;
    std::string rendererName;
    bool software = false;
    bool vsync = false;
    bool quit = false;
    // What SDL was last told; UpdateTextInput compares it with the focus and acts only on a
    // change.
    bool textInput = false;
    bool screenshotAsked = false;
    bool fingerDown = false;
    // Means something only while fingerDown is true.
    SDL_FingerID finger = 0;

    Impl(World& w, const WindowOptions& o) : world(w), options(o), input(w) {}
    ~Impl() {
        scene.reset();  // its textures belong to the renderer
        // Texture, renderer and window are each made from the one after, so they go in this order.
        // The null checks matter when Open gives up half-way, because this destructor cleans up
        // then too.
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        QuitVideo();
    }

    // SDL gives mouse positions in window units, which differ from output pixels on a dense
    // display, for example 960 units across 1920 pixels. Both sizes are read on each call, so a
    // resize needs no bookkeeping.
    Vector2 FromWindow(float x, float y) const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        return WindowInput::ToReference(x, y, ww, wh, ow, oh);
    }
    Vector2 FromFinger(float fx, float fy) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        // Finger positions are normalised to the window, not pixels.
        return FromWindow(fx * static_cast<float>(ww), fy * static_cast<float>(wh));
    }
    void Handle(const SDL_Event& e);
    void Perform(WindowAction action);
    void UpdateTextInput();
    bool Capture(Picture& out, std::string* error);
    bool MakeRaster(int w, int h, std::string* error);
    void DrawFrame();
    void SaveAskedScreenshot(const Picture& picture);
#ifdef __EMSCRIPTEN__
    void SetFullscreen(bool on) { web_page::SetFullscreen(on); }
    bool IsFullscreen() const { return web_page::IsFullscreen(); }
#else
    void SetFullscreen(bool on) {
        // Desktop fullscreen keeps the display's mode and resizes the window instead; DrawFrame
        // notices the new output size and remakes the raster.
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    // The desktop flag includes the bit of plain fullscreen, so this is true for either kind.
    bool IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
#endif
};

namespace {

// Keycodes follow the keyboard layout, so W is the key that types w, wherever it sits.
WindowKey MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE: return WindowKey::Space;
        case SDLK_w: return WindowKey::W;
        case SDLK_UP: return WindowKey::Up;
        case SDLK_DOWN: return WindowKey::Down;
        case SDLK_LEFT: return WindowKey::Left;
        case SDLK_RIGHT: return WindowKey::Right;
        case SDLK_TAB: return WindowKey::Tab;
        case SDLK_ESCAPE: return WindowKey::Escape;
        case SDLK_AC_BACK: return WindowKey::Back;
        case SDLK_F11: return WindowKey::F11;
        case SDLK_F12: return WindowKey::F12;
        case SDLK_BACKSPACE: return WindowKey::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return WindowKey::Return;
        case SDLK_v: return WindowKey::V;
        default: return WindowKey::Other;
    }
}

// Unset and empty read alike, so a DISPLAY set to nothing counts as no display in the checks
// below.
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

// Until `impl` exists, a failing path has to release SDL itself. After that a plain return is
// enough, since destroying `impl` closes whatever was opened.
Window* Window::Open(World& world, const WindowOptions& options, std::string* error) {
    auto fail = [error](std::string line) -> Window* {
        Log::Error(line);
        if (error) *error = std::move(line);
        return nullptr;
    };
    // Without a desktop session SDL may still find an invisible driver (offscreen, dummy):
    // that is no display for a player. Asking for one by name stays possible.
    const std::string askedDriver = EnvText("SDL_VIDEODRIVER");
#ifndef __EMSCRIPTEN__  // a page always has its canvas
    if (askedDriver.empty() && EnvText("DISPLAY").empty() && EnvText("WAYLAND_DISPLAY").empty())
        return fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set (run the game in a desktop session, or with --headless)");
    // Only an X display: go straight to it rather than let the Wayland library complain first.
    if (askedDriver.empty() && EnvText("WAYLAND_DISPLAY").empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    // Set before the video subsystem starts, because SDL reads this one during start-up. It lets
    // the input method show its own candidate list.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // By default SDL asks an X11 compositor to step aside for its windows; this leaves the
    // compositor running.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front also counts as a press, instead of being
    // swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied at once, as later SDL calls may overwrite the error text.
        std::string reason = SDL_GetError();
        if (reason.empty()) reason = "cannot connect";
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        const std::string display = EnvText("DISPLAY");
        return fail("no display: " + reason + (display.empty() ? "" : " on DISPLAY=" + display) +
                    " (run the game in a desktop session, or with --headless)");
    }
    // Held as a string because the name is still needed for the message after QuitVideo has shut
    // the driver down.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (askedDriver.empty() && (driver == "offscreen" || driver == "dummy")) {
        QuitVideo();
        return fail("no display: only SDL's invisible " + driver + " video driver is available");
    }
    auto impl = std::make_unique<Impl>(world, options);
    // Text input stays off until an input field has focus (SDL turns it on at start-up).
    SDL_StopTextInput();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The clamp turns a zero or negative width into 320, and keeps huge sizes within 16384.
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::clamp(options.width, 320, 16384), std::clamp(options.height, 180, 16384), flags);
    if (!impl->window) return fail(std::string("no display: cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(impl->window, 480, 270);
    const Uint32 vsync = options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    // The attempts run from accelerated to software with the same vsync choice to plain software,
    // each only if the one before left no renderer. The last covers a software renderer refused
    // because of vsync.
    if (!options.softwareRenderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // SDL would show a software renderer's pixels through an OpenGL texture of its own; X11's
    // shared-memory image puts them on screen several times faster and starts no GL driver.
    if (!impl->renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    impl->rendererName = info.name ? info.name : "";
    impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || impl->rendererName == "software";
    // What was granted rather than what was asked; Run picks its frame period by it.
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const FramePath path = options.framePath;
    // ByRenderer takes the raster only on a software renderer, so on an accelerated one it means
    // triangles. Raster takes it on both.
    impl->byRaster = path == FramePath::Raster || (path == FramePath::ByRenderer && impl->software);
    std::string fontError;
    if (impl->byRaster) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(impl->renderer, &w, &h);
        // A failure here ends Open with the reason, whereas the same failure in DrawFrame falls
        // back to triangles.
        if (!impl->MakeRaster(w, h, &fontError)) return fail(fontError);
    } else {
        impl->scene = std::make_unique<SceneRenderer>(impl->renderer, impl->software);
        if (!impl->scene->Init(&fontError)) return fail(fontError);
    }
    // Impl::textInput starts out false and UpdateTextInput acts only on changes, so SDL has to be
    // off here for the two to agree.
    SDL_StopTextInput();
    Log::Info("window open: " + driver + " video, " + impl->rendererName + " renderer");
    // The plain pointer is kept because ownership moves to the world on the next line; it is valid
    // as long as the world keeps the system.
    Window* window = new Window(std::move(impl));
    world.AddSystem(std::unique_ptr<FrameSystem>(window));
    // Shown at the display's rate, bodies glide between their fixed physics steps.
    if (!world.FindSystem<MotionSmoothing>()) world.AddSystem(std::make_unique<MotionSmoothing>(world));
    return window;
}

// False means that the player saw no box, so the caller has to report some other way. `over` may
// be null: SDL can show a box before any window exists.
bool Window::ShowMessage(const std::string& title, const std::string& text, const Window* over) {
    if (!over && EnvText("SDL_VIDEODRIVER").empty() && EnvText("DISPLAY").empty() && EnvText("WAYLAND_DISPLAY").empty())
        return false;
    SDL_Window* parent = over ? over->impl_->window : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), parent) == 0) return true;
    Log::Info(std::string("no message box: ") + SDL_GetError());
    return false;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

bool Window::QuitRequested() const { return impl_->quit; }
void Window::RequestQuit() { impl_->quit = true; }
bool Window::IsFullscreen() const { return impl_->IsFullscreen(); }
void Window::SetFullscreen(bool fullscreen) { impl_->SetFullscreen(fullscreen); }
WindowInput& Window::Keys() { return impl_->input; }
const std::string& Window::RendererName() const { return impl_->rendererName; }
bool Window::DrawsByRaster() const { return impl_->byRaster; }
const WindowFrameTimes& Window::LastFrameTimes() const { return impl_->times; }
bool Window::HoldsGame() const { return impl_->input.HoldsGame(); }

// In output pixels, not window units; 0 if SDL cannot tell.
int Window::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int Window::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

void Window::PlatformEvents(double) {
    // The screen canvases lay out in this frame's screen, before a press is placed on them.
    Letterbox::For(OutputWidth(), OutputHeight()).ApplyTo(impl_->world);
    SDL_Event e;
    Gamepads* pads = impl_->world.FindSystem<Gamepads>();
    while (SDL_PollEvent(&e)) {
        // Pads look first, and what they claim goes no further. Key, finger and window events come
        // back as false and carry on below.
        if (pads && pads->Handle(e)) continue;
        impl_->Handle(e);
        // With escapeFirst the handler gets Escape before the key handling sees it. Otherwise
        // KeyDown sees it first, and onEscape runs only if the answer is WindowAction::Escape.
        if (e.type == SDL_KEYDOWN && escapeFirst && onEscape && e.key.keysym.sym == SDLK_ESCAPE) {
            onEscape();
        } else if (e.type == SDL_KEYDOWN) {
            const WindowAction action = impl_->input.KeyDown(MapKey(e.key.keysym.sym), e.key.repeat != 0,
                                                             (e.key.keysym.mod & KMOD_CTRL) != 0,
                                                             (e.key.keysym.mod & KMOD_SHIFT) != 0);
            if (action == WindowAction::Escape) {
                if (onEscape) onEscape();
            } else if (action == WindowAction::ToggleFullscreen && onToggleFullscreen) {
                // The handler replaces the built-in switch; with none set, Perform changes
                // fullscreen itself.
                onToggleFullscreen();
            } else {
                impl_->Perform(action);
            }
        }
    }
    // Run once the queue is empty, so text input follows the final focus: a field left and focused
    // again within one batch causes no stop and start.
    UiPointer::Of(impl_->world).CheckWidgets();
    impl_->UpdateTextInput();
}

void Window::Impl::Handle(const SDL_Event& e) {
    UiPointer& ui = UiPointer::Of(world);
    switch (e.type) {
        // Only noted here: the rest of the batch is still handled, and the loop in Run ends when
        // it next looks at the flag.
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: input.SetFocused(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: input.SetFocused(false); break;
                // A hidden window counts as minimised: Render then skips its work and Run sleeps
                // between frames.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: input.SetMinimized(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: input.SetMinimized(false); break;
                case SDL_WINDOWEVENT_CLOSE: quit = true; break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT: ui.TypeText(e.text.text); break;
        case SDL_TEXTEDITING: ui.SetComposition(e.edit.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                ui.PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            else
                ui.PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement is passed on only while the left button is down, so the interface gets
            // drags but no hovering.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                ui.PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // Touches that SDL makes from the mouse are dropped, since the button events already
            // carry them. If a second finger lands and lifts while the first is down, neither
            // event reaches the interface.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown) break;  // one finger steers
            fingerDown = true;
            finger = e.tfinger.fingerId;
            ui.PointerDown(FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger) ui.PointerMove(FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!fingerDown || e.tfinger.fingerId != finger) break;
            fingerDown = false;
            ui.PointerUp(FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures did not survive the reset. Clearing `frame` makes DrawFrame build the
            // raster and its texture again; `scene` is null on the raster path.
            if (scene) scene->LoseTextures();
            if (frame) SDL_DestroyTexture(frame);
            frame = nullptr;
            break;
        default: break;
    }
}

void Window::Impl::Perform(WindowAction action) {
    switch (action) {
        case WindowAction::ToggleFullscreen: SetFullscreen(!IsFullscreen()); break;
        case WindowAction::Screenshot: screenshotAsked = true; break;
        case WindowAction::Paste:
            if (SDL_HasClipboardText()) {
                // SDL returns an allocated copy, which has to go back through SDL_free.
                if (char* text = SDL_GetClipboardText()) {
                    UiPointer::Of(world).TypeText(text);
                    SDL_free(text);
                }
            }
            break;
        case WindowAction::Escape:
        case WindowAction::None: break;
    }
}

void Window::Impl::UpdateTextInput() {
    InputField* field = UiPointer::Of(world).Focused();
    const bool wanted = field != nullptr;
    // Called after each batch of events, so it must do nothing while the state stays the same.
    if (wanted == textInput) return;
    textInput = wanted;
    if (!wanted) {
        SDL_StopTextInput();
        web_page::TextInput(false, 0, 0, 0, 0);
        return;
    }
    // Tell the input method where the field is, for its candidate window.
    if (auto* rt = field->gameObject().GetComponent<RectTransform>()) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const Letterbox lb = Letterbox::For(ow, oh);
        const Rect r = rt->WorldRect();
        // The rectangle's y is its lower edge, so the top is y plus height.
        const Vector2 topLeft = lb.ToOutput({r.x, r.y + r.height});
        // From output pixels to window units: 960 units over 1920 pixels gives 0.5, so an output x
        // of 400 becomes 200. A zero width leaves the scale at 1.
        const float toWindow = ow > 0 ? static_cast<float>(ww) / static_cast<float>(ow) : 1.f;
        // Converting a non-finite or huge float to int is undefined, so NaN becomes 0 and 5e9
        // stops at 1000000.
        const auto whole = [](float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e6f, 1e6f)) : 0; };
        SDL_Rect rect{whole(topLeft.x * toWindow), whole(topLeft.y * toWindow), whole(r.width * lb.scale * toWindow),
                      whole(r.height * lb.scale * toWindow)};
        SDL_SetTextInputRect(&rect);
        web_page::TextInput(true, rect.x, rect.y, rect.w, rect.h);
    }
    // Comes after the rectangle, so the input method knows the place when it starts. A field
    // without a RectTransform gets here too and can still be typed into.
    SDL_StartTextInput();
}

bool Window::Impl::Capture(Picture& out, std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) {
        if (error) *error = "the window has no pixels to read";
        return false;
    }
    out.width = w;
    out.height = h;
    // The product is taken in size_t, as int could overflow. Each element is one 32-bit pixel,
    // which is why a row is w * 4 bytes below.
    out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) != 0) {
        if (error) *error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        // Emptied so that a failed read does not leave a blank picture of the right size behind.
        out = {};
        return false;
    }
    return true;
}

void Window::Impl::SaveAskedScreenshot(const Picture& picture) {
    std::string dirError;
    // With no folder configured EnsureDirectory is not called, dirError stays empty and the
    // message carries no bracketed reason.
    if (options.screenshotDir.empty() || !EnsureDirectory(options.screenshotDir, &dirError)) {
        Log::Error("cannot save a screenshot: no data folder" + (dirError.empty() ? std::string() : " (" + dirError + ")"));
        return;
    }
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be had the stamp stays empty, and the first name tried is
    // "screenshot-.png".
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Each name is tried by making the file afresh, so a link planted under it is never followed.
    std::string saveError;
    for (int n = 1; n < 1000; ++n) {
        std::string path = options.screenshotDir + "/screenshot-" + stamp;
        // The first name has no number; later tries within the same second end in -2, -3 and so on
        // up to -999.
        if (n > 1) path.append("-").append(std::to_string(n));
        path.append(".png");
        bool taken = false;
        if (picture.SaveNewPng(path, &saveError, &taken)) {
            Log::Info("screenshot saved: " + path);
            return;
        }
        // Only a name already in use is worth another number; a full disk, say, would fail the
        // same way each time.
        if (!taken) break;
    }
    Log::Error(saveError);
}

// Leaves either both `raster` and `frame` or neither, so DrawFrame never pairs a new raster with
// an old texture.
bool Window::Impl::MakeRaster(int w, int h, std::string* error) {
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
    // A side of 0, as a window can report while it is being set up, becomes 1.
    raster = std::make_unique<OffscreenRenderer>(std::max(w, 1), std::max(h, 1));
    if (!raster->Ok()) {
        if (error) *error = raster->Error();
        raster.reset();
        return false;
    }
    // The raster's bytes are the window's own where it keeps 32-bit xRGB: copied as they are,
    // not converted pixel by pixel (the raster's alpha is always opaque).
    Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    // Streaming, because the pixels are locked and rewritten for each frame. The size matches the
    // raster's, so rows correspond one to one.
    frame = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, raster->Width(), raster->Height());
    if (!frame) {
        if (error) *error = std::string("cannot create the window's frame texture: ") + SDL_GetError();
        raster.reset();
        return false;
    }
    // The frame covers the whole output, so blending it with what lies beneath would be wasted
    // work.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    return true;
}

void Window::Impl::DrawFrame() {
    int w = 0, h = 0;
    // Rebuilt after a resize, or after a reset dropped the texture. If the size is zero or cannot
    // be read, the existing raster stays.
    if (byRaster && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0 &&
        (!raster || !frame || raster->Width() != w || raster->Height() != h)) {
        std::string error;
        if (!MakeRaster(w, h, &error)) {
            // Too large for the raster, or out of memory: the renderer's triangles still draw.
            Log::Error(error + "; drawing with the renderer's triangles");
            byRaster = false;
            scene = std::make_unique<SceneRenderer>(renderer, software);
            if (!scene->Init(&error)) Log::Error(error);
        }
    }
    if (!byRaster) {
        scene->Draw(world);
        return;
    }
    if (!raster) return;
    void* pixels = nullptr;
    int pitch = 0;
    // The locked memory need not hold the last frame, so it has to be written in full before the
    // unlock.
    if (SDL_LockTexture(frame, nullptr, &pixels, &pitch) != 0) return;
    // Straight into the texture where its rows are the raster's; else drawn, then copied.
    if (raster->DrawInto(pixels, pitch)) {
        raster->Render(world);
        // Detaches the raster from the texture's memory before the unlock makes that pointer
        // stale.
        raster->DrawInto(nullptr, 0);
    } else {
        raster->Render(world);
        raster->CopyPixelsTo(pixels, pitch);
    }
    SDL_UnlockTexture(frame);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
}

void Window::Render() {
    // A screenshot asked for just before minimising stays asked, and is taken once the window is
    // back.
    if (impl_->input.Minimized()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    impl_->DrawFrame();
    // Read between drawing and presenting, because the back buffer's contents are undefined after
    // a present.
    if (impl_->screenshotAsked) {
        // Cleared before the attempt, so a failure is logged once and not retried on each frame.
        impl_->screenshotAsked = false;
        Picture picture;
        std::string error;
        if (impl_->Capture(picture, &error))
            impl_->SaveAskedScreenshot(picture);
        else
            Log::Error("cannot save a screenshot: " + error);
    }
    const Uint64 drawn = SDL_GetPerformanceCounter();
    SDL_RenderPresent(impl_->renderer);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first figure covers drawing plus any screenshot, the second the present, which includes
    // waiting for vsync. Both are counter ticks divided by ticks per second.
    impl_->times = {static_cast<double>(drawn - start) / frequency,
                    static_cast<double>(SDL_GetPerformanceCounter() - drawn) / frequency, std::chrono::steady_clock::now()};
}

// Draws a frame of its own instead of reading an earlier one, and presents it even if the read
// failed. Unlike Render, it ignores minimising and leaves the frame times alone.
bool Window::CaptureFrame(Picture& out, std::string* error) {
    impl_->DrawFrame();
    const bool read = impl_->Capture(out, error);
    SDL_RenderPresent(impl_->renderer);
    return read;
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) {
    Picture picture;
    // A failed capture skips the save, so `error` comes from the step that failed.
    return CaptureFrame(picture, error) && picture.SavePng(path, error);
}

void Window::Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its display's pace. This never returns, so the caller's
    // objects stay alive for as long as the page.
    struct Loop {
        Window* window;
        double frequency;
        Uint64 last;
    };
    // Static because the browser keeps its address and calls back after this function's stack
    // frame is gone.
    static Loop loop{};
    loop = {this, frequency, last};
    emscripten_set_main_loop_arg(
        [](void* arg) {
            Loop& l = *static_cast<Loop*>(arg);
            const Uint64 start = SDL_GetPerformanceCounter();
            l.window->impl_->world.DisplayFrame(static_cast<double>(start - l.last) / l.frequency);
            l.last = start;
            if (l.window->impl_->quit) emscripten_cancel_main_loop();
        },
        &loop, 0, 1);
    return;
#endif
    while (!impl_->quit) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so the step includes the last round's drawing, present and
        // sleep. The first step is close to zero.
        impl_->world.DisplayFrame(static_cast<double>(start - last) / frequency);
        last = start;
        // Leaves without the pacing sleep once the frame has asked to quit.
        if (impl_->quit) break;
        if (impl_->input.Minimized()) {
            // With a null event SDL leaves what it finds in the queue, so PlatformEvents still
            // gets it. Without events the world goes on at about ten frames a second.
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: sleep until something happens
            continue;
        }
        // Vsync paces the loop; where it does not (some X servers, a capped rate) sleep instead.
        double period = 0;
        // A target rate above zero sets the period even when vsync is on.
        const int target = impl_->world.Clock().targetFrameRate;
        if (target > 0) {
            period = 1.0 / target;
        } else {
            SDL_DisplayMode mode{};
            const int display = SDL_GetWindowDisplayIndex(impl_->window);
            const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
            // At 60 Hz with vsync this is 15 ms against a refresh of 16.7 ms, so a present that
            // waited leaves nothing to sleep, and one that did not still gets slowed down. Without
            // vsync it is the full 16.7 ms. An unknown rate counts as 60.
            period = (impl_->vsync ? 0.9 : 1.0) / hz;
        }
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // The cast drops the fraction, so 6.7 ms left asks for a sleep of 6 ms.
        if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
    }
}

} // namespace mk
