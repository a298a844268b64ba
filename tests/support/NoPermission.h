#pragma once
// A file the game may not read, for the permission tests: mode 0000 keeps out every user but
// root, so a test run as root makes its child the user nobody first.
#include <functional>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace mk::test {

// Runs `body` in a forked child without root's rights; what it writes to `out` and its exit
// status (-1 when it did not exit) come back.
inline std::pair<int, std::string> InChildWithoutPermission(const std::function<int(int out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, ""};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(body(fds[1]));
    }
    close(fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

} // namespace mk::test
