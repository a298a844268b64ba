#pragma once
// A private X server for tests that open real windows, and what such tests need around it.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mk::test {

// SDL's video start-up, its X11 back end, D-Bus and GPU drivers keep allocations they never
// free, in libraries they unload (so a leak checker cannot name them). The offscreen tests
// leak-check the drawing code; here the system's video stack is left out of the count.
struct SystemVideoLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    SystemVideoLeaksIgnored() { __lsan_disable(); }
    ~SystemVideoLeaksIgnored() { __lsan_enable(); }
#else
    SystemVideoLeaksIgnored() {}
    ~SystemVideoLeaksIgnored() {}
#endif
};

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        Remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    void Remember(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// CTest runs tests in parallel; X servers started at the same moment can race for one display
// number, so the tests that own a server take turns.
class XServerTurn {
public:
    XServerTurn() : fd_(open("/tmp/maneken-xvfb-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~XServerTurn() {
        if (fd_ >= 0) close(fd_);
    }
    XServerTurn(const XServerTurn&) = delete;
    XServerTurn& operator=(const XServerTurn&) = delete;

private:
    int fd_;
};

// A private X server for the test, on a display number it picks itself.
class Xvfb {
public:
    // `screen`: Xvfb's WIDTHxHEIGHTxDEPTH.
    bool Start(std::string* why, const char* screen = "1280x800x24") {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        const std::string fdText = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(fds[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) {
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
            }
            // -noreset: an X server resets when its last client leaves, and a window opened during
            // the reset finds no server.
            execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            pid_ = 0;
            *why = "cannot start Xvfb";
            return false;
        }
        // Only a guard against a server that never comes up: a busy machine may take its time.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 120000) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            // Gone already (not installed: exit 127), or stuck.
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = 0;
            *why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed (apt-get install xvfb xdotool)"
                                                                   : "Xvfb did not start";
            return false;
        }
        display_ = number.substr(0, number.find('\n'));
        display_.insert(display_.begin(), ':');
        return true;
    }
    const std::string& Display() const { return display_; }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// A private X server made the display of this process for as long as it lives, taking its turn
// with the other tests that start one.
struct PrivateDisplay {
    XServerTurn turn;
    SystemVideoLeaksIgnored quiet;
    Xvfb server;
    EnvGuard env;

    bool Start(std::string* why) {
        if (!server.Start(why)) return false;
        env.Set("DISPLAY", server.Display().c_str());
        env.Set("WAYLAND_DISPLAY", nullptr);
        env.Set("SDL_VIDEODRIVER", "x11");
        return true;
    }
};

} // namespace mk::test
