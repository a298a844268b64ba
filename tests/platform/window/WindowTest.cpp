/*
 * Tests the real window against an X display. One test has no display to reach and expects a
 * single error; the others run on a private display and skip when it cannot start. `ButtonScene`
 * supplies a background and a counting button, so a test can check colours in the captured frame
 * and clicks in the counter. Keys, clicks and resizing come from the xdotool program, run by
 * `RunProgram`, and arrive in their own time, so the tests keep running frames until the effect
 * shows. Screenshots go to a temporary folder that belongs to the process.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Stage.h"
#include "support/XServer.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"

// Passed on when a program is started, so the child sees the environment as it is at that moment,
// DISPLAY included.
extern char** environ;

using namespace mk;
using mk::test::EnvGuard;
using mk::test::SystemVideoLeaksIgnored;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

// Runs a program with fixed arguments and waits for it; its exit status, or -1.
int RunProgram(std::vector<std::string> args) {
    // The pointers lead into the strings of `args`, which is taken by value: they are writable, as
    // argv requires, and live until the child has been waited for.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // argv must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes to /dev/null to keep it out of the test log; the exit status is what
    // the callers use.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting errno, and there is no child to
    // wait for in this case.
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit status and counts as -1, so callers may simply compare
    // with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


// A program that isn't installed gives -1 or a nonzero exit status such as 127, so both read as
// absent.
bool HasXdotool() { return RunProgram({"xdotool", "version"}) == 0; }

TEST(WindowTest, NoDisplayGivesOneClearErrorLineAndNoWindow) {
    // No display variable at all, and one naming a server that is not there.
    for (const char* display : {static_cast<const char*>(nullptr), ":31999"}) {
        EnvGuard env;
        env.Set("DISPLAY", display);
        // The Wayland and driver variables are removed too, or SDL might find a display by another
        // way and the window would open after all.
        env.Set("WAYLAND_DISPLAY", nullptr);
        env.Set("SDL_VIDEODRIVER", nullptr);
        World world;
        LogCapture log;
        std::string error;
        SystemVideoLeaksIgnored quiet;
        EXPECT_EQ(Window::Open(world, {}, &error), nullptr);
        // rfind from position 0 matches at the very start or not at all, so this tests the prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
        // The count is asserted first because the next lines read entry 0.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, error);
        // A failed Open must leave no half-made window system in the world.
        EXPECT_EQ(world.FindSystem<Window>(), nullptr);
    }
}


struct WindowUnderXvfb : ::testing::Test {
    test::PrivateDisplay display;
    std::filesystem::path shots;

    void SetUp() override {
        std::string why;
        if (!display.Start(&why)) GTEST_SKIP() << why;
        // The process id keeps test processes running side by side out of each other's folder.
        // Leftovers from an earlier process with the same id are removed, as the number of saved
        // pictures is checked.
        shots = std::filesystem::temp_directory_path() / ("maneken-window-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(shots);
    }
    void TearDown() override { std::filesystem::remove_all(shots); }
};

::testing::AssertionResult Near(Rgba8 got, int r, int g, int b) {
    // Each channel may be off by 10, since the two renderers needn't round or blend alike.
    if (std::abs(got.r - r) <= 10 && std::abs(got.g - g) <= 10 && std::abs(got.b - b) <= 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ")";
}

// A camera background and a button in the middle of the canvas.
struct ButtonScene {
    World world;
    int clicks = 0;
    ButtonScene() {
        test::MainCamera(world, {0.9f, 0.3f, 0.1f, 1}, {0, 0, -15});
        GameObject* canvas = test::ScreenCanvas(world);
        GameObject* button = world.CreateObject("btnStart", &canvas->transform());
        button->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
        button->AddComponent<Image>()->color = {0.1f, 0.8f, 0.2f, 1};
        button->GetComponent<Image>()->sprite = "rect";
        // The listener holds `this`, so a scene must stay where it was built.
        button->AddComponent<Button>()->AddListener([this] { ++clicks; });
    }
};

// The title is also what xdotool searches for, so it must match the name in those commands. At 960
// by 540 the window is half the reference canvas in both directions and needs no bars.
WindowOptions TestWindow(const std::filesystem::path& shots, bool software) {
    WindowOptions options;
    options.title = "maneken-window-test";
    options.width = 960;
    options.height = 540;
    options.softwareRenderer = software;
    options.screenshotDir = shots.string();
    return options;
}

TEST_F(WindowUnderXvfb, FirstFrameShowsWithEitherRenderer) {
    for (bool software : {false, true}) {
        // A fresh scene for each renderer, so the second window opens in a world that has none
        // yet.
        ButtonScene scene;
        std::string error;
        Window* window = Window::Open(scene.world, TestWindow(shots, software), &error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_EQ(scene.world.FindSystem<Window>(), window);
        if (software) {
            // Only this name is fixed; the other renderer's depends on the machine.
            EXPECT_EQ(window->RendererName(), "software");
        }
        scene.world.Frame(kFrame);
        Picture frame;
        ASSERT_TRUE(window->CaptureFrame(frame, &error)) << error;
        ASSERT_EQ(frame.width, window->OutputWidth());
        ASSERT_EQ(frame.height, window->OutputHeight());
        // The expected bytes are the scene's colours times 255: 0.9, 0.3 and 0.1 give about 230,
        // 77 and 26. Pixel (5, 5) is far from the button, which is 200 by 150 pixels here and
        // centred.
        EXPECT_TRUE(Near(frame.At(5, 5), 230, 77, 26)) << window->RendererName() << ": camera background";
        EXPECT_TRUE(Near(frame.At(frame.width / 2, frame.height / 2), 26, 204, 51)) << window->RendererName() << ": the button";

        // Unfocused: game time stands still.
        window->Keys().SetFocused(false);
        const double before = scene.world.Clock().time;
        scene.world.Frame(kFrame);
        EXPECT_EQ(scene.world.Clock().time, before);
        window->Keys().SetFocused(true);
        scene.world.Frame(kFrame);
        EXPECT_GT(scene.world.Clock().time, before);
    }
}

TEST_F(WindowUnderXvfb, TakesKeysPointerAndResizing) {
    if (!HasXdotool()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
    ButtonScene scene;
    World& world = scene.world;
    std::string error;
    Window* window = Window::Open(world, TestWindow(shots, false), &error);
    ASSERT_NE(window, nullptr) << error;
    int escapes = 0;
    window->onEscape = [&] { ++escapes; };
    // Frames until `done` holds (the X server delivers in its own time); the bound of a minute
    // or more is only a guard, far above the time even a busy machine needs.
    auto until = [&](auto done) {
        // The condition is tried before each frame and once more at the end, so the result of the
        // last frame counts too. It is called many times and must therefore have no effect of its
        // own.
        for (int i = 0; i < 6000 && !done(); ++i) {
            world.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    };
    // Symbolic links are left out because the links planted further down also end in .png and
    // would be taken for saved pictures.
    auto savedShots = [&] {
        int saved = 0;
        if (std::filesystem::exists(shots))
            for (const auto& entry : std::filesystem::directory_iterator(shots))
                if (entry.path().extension() == ".png" && !entry.is_symlink()) ++saved;
        return saved;
    };
    // A few frames let the window appear and settle before it is searched for.
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    // The chained commands act on the first window found. (480, 270) is the middle of the window
    // and so on the button; the pointer stays there for the later mouse click.
    ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "maneken-window-test", "windowfocus", "--sync",
                          "mousemove", "--window", "%1", "480", "270"}), 0);
    // Outside a race Space and Return press the focused widget: the main action.
    ASSERT_EQ(RunProgram({"xdotool", "key", "space"}), 0);
    EXPECT_TRUE(until([&] { return scene.clicks == 1; })) << "Space presses the focused button";
    ASSERT_EQ(RunProgram({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(until([&] { return scene.clicks == 2; })) << "so does Return";

    ASSERT_EQ(RunProgram({"xdotool", "click", "1"}), 0);
    EXPECT_TRUE(until([&] { return scene.clicks == 3; })) << "a mouse click on the button";

    ASSERT_EQ(RunProgram({"xdotool", "key", "Escape"}), 0);
    EXPECT_TRUE(until([&] { return escapes == 1; }));

    ASSERT_EQ(RunProgram({"xdotool", "key", "F11"}), 0);
    EXPECT_TRUE(until([&] { return window->IsFullscreen(); })) << "F11 goes fullscreen";
    ASSERT_EQ(RunProgram({"xdotool", "key", "F11"}), 0);
    EXPECT_TRUE(until([&] { return !window->IsFullscreen(); })) << "and back";
    int fullscreenAsks = 0;
    // With a handler set, F11 calls it instead of switching the window, which leaves the decision
    // to the handler. It is cleared afterwards, ahead of the other steps.
    window->onToggleFullscreen = [&] { ++fullscreenAsks; };
    ASSERT_EQ(RunProgram({"xdotool", "key", "F11"}), 0);
    EXPECT_TRUE(until([&] { return fullscreenAsks == 1; })) << "a handler takes F11 (the saved setting)";
    EXPECT_FALSE(window->IsFullscreen());
    window->onToggleFullscreen = nullptr;

    // Links planted under the names of the next seconds' screenshots, to a file that is not there
    // yet, are passed by, not written through: the picture goes to a name made afresh.
    std::filesystem::create_directories(shots);
    const std::filesystem::path victim = shots / "victim";
    // The file name holds the time to the second, so one link is planted for each of five seconds,
    // starting now, to cover the delay until F12 is handled.
    for (std::time_t t = std::time(nullptr), end = t + 5; t < end; ++t) {
        std::tm local{};
        char stamp[32] = "";
        if (localtime_r(&t, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::filesystem::create_symlink(victim, shots / (std::string("screenshot-") + stamp + ".png"));
    }
    ASSERT_EQ(RunProgram({"xdotool", "key", "F12"}), 0);
    EXPECT_TRUE(until([&] { return savedShots() == 1; })) << "F12 saves a screenshot into the data folder";
    // Opening a dangling link for writing would create its target, so the file's absence shows
    // that no link was followed.
    EXPECT_FALSE(std::filesystem::exists(victim)) << "written through a planted link";

    // At 960 by 720 the 16:9 picture still takes 960 by 540, which leaves bars of 90 pixels above
    // and below. Row 5 is therefore black.
    ASSERT_EQ(RunProgram({"xdotool", "search", "--name", "maneken-window-test", "windowsize", "%1", "960", "720"}), 0);
    EXPECT_TRUE(until([&] { return window->OutputHeight() == 720; }));
    Picture frame;
    ASSERT_TRUE(window->CaptureFrame(frame, &error)) << error;
    EXPECT_EQ(frame.height, 720);
    EXPECT_TRUE(Near(frame.At(frame.width / 2, 5), 0, 0, 0)) << "bars above a 16:9 picture";
    EXPECT_TRUE(Near(frame.At(frame.width / 2, frame.height / 2), 26, 204, 51));
    // The old centre is now above the button (the canvas moved down by the bar); the new one is on it.
    ASSERT_EQ(RunProgram({"xdotool", "search", "--name", "maneken-window-test", "mousemove", "--window", "%1", "480", "100",
                          "click", "1", "mousemove", "--window", "%1", "480", "360", "click", "1"}), 0);
    // The button now covers rows 285 to 435: the click at 100 is above it, the one at 360 is in
    // its middle.
    EXPECT_TRUE(until([&] { return scene.clicks == 4; })) << "the pointer follows the letterboxed canvas";
    // More frames give a late, unwanted click time to arrive; without them the count could be
    // right merely because it was read early.
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_EQ(scene.clicks, 4) << "the click above the button reached nothing";
}

} // namespace
