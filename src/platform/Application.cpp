#include "platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/Trace.h"

extern char** environ;

#ifdef __EMSCRIPTEN__
// The page opens it in a new tab; the link is handed over as data, never as script text.
EM_JS(void, mk_open_in_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#endif

namespace mk {
namespace {
bool g_launchLinks = true;
// Set by the thread that waits for the link opener, read on the main thread.
std::atomic<bool> g_linkFailed{false};
}

std::string Application::identifier() { return MANEKEN_APP_IDENTIFIER; }

void Application::SetLaunchLinks(bool launch) { g_launchLinks = launch; }

void Application::OpenURL(std::string_view url) {
    Trace::Emit("url", {{"url", std::string(url)}});
    if (!g_launchLinks) return;
#ifdef __EMSCRIPTEN__
    mk_open_in_tab(std::string(url).c_str());
#else
    std::string program = "xdg-open";
    std::string link(url);
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("cannot open link " + link + ": " + std::strerror(rc));
        g_linkFailed = true;
        return;
    }
    // Reap it off the main thread so a slow desktop never stalls a frame; a desktop with
    // nothing for the link's scheme makes the opener exit with a failure.
    std::thread([pid] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) g_linkFailed = true;
    }).detach();
#endif
}

bool Application::TakeLinkFailure() { return g_linkFailed.exchange(false); }

} // namespace mk
