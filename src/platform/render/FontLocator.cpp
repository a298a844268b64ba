/*
 * Turns font file names into paths that exist on this machine. The main face is looked for in the
 * given folders first and then, if allowed, by running fc-match and reading the path it prints;
 * the fallback faces come from a fixed table checked against folders only. Apart from the child
 * process, which is reaped before its answer is used, nothing is kept between calls. An empty
 * string means "not found" throughout the helpers.
 */
#include "platform/render/FontLocator.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mk {
namespace {

// stat follows symbolic links, so a link to a regular file passes, while a folder or a dangling
// link does not.
bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs fc-match for `pattern` (fixed arguments, no shell) and returns the file it names.
std::string AskFontconfig(const char* pattern) {
#ifdef __EMSCRIPTEN__
    // A page runs no programs; its fonts are packed at the default folder.
    (void)pattern;
    return {};
#else
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its answer into the pipe and its complaints to /dev/null, so only the path
    // can reach `out`.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv needs writable char pointers, hence the arrays and the copied pattern. The format
    // prints the bare path without a newline, so nothing has to be trimmed.
    char arg0[] = "fc-match", arg1[] = "-f", arg2[] = "%{file}";
    std::string patternCopy = pattern;
    char* argv[] = {arg0, arg1, arg2, patternCopy.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading; otherwise read would never report end of
    // file and the loop would hang.
    close(pipeFds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[512];
        for (;;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0) {
                // Past 4096 bytes the output is still read but dropped, so that the child cannot
                // block on a full pipe.
                if (out.size() < 4096) out.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        // Output from a child that failed or was killed may be partial, so it is discarded.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(pipeFds[0]);
    return out;
#endif
}

// Earlier folders win, and fc-match runs only when none of them holds the file.
std::string Find(const std::vector<std::string>& dirs, bool askFontconfig, const char* fileName, const char* pattern) {
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/" + fileName;
        if (IsFile(path)) return path;
    }
    if (!askFontconfig) return {};
    // fc-match always answers with some font; only the one asked for will do.
    const std::string path = AskFontconfig(pattern);
    return !path.empty() && BaseName(path) == fileName && IsFile(path) ? path : std::string();
}

} // namespace

std::vector<std::string> DefaultFontDirs() { return {"/usr/share/fonts/truetype/dejavu"}; }

std::vector<std::string> DefaultFallbackDirs() { return {"/usr/share/fonts/opentype", "/usr/share/fonts/truetype"}; }

std::vector<FallbackFont> FindFallbackFonts(const std::vector<std::string>& dirs) {
    struct Known {
        const char* name;
        const char* regular;
        const char* bold;
    };
    static const Known known[] = {
        {"Noto Sans CJK JP", "noto/NotoSansCJK-Regular.ttc", "noto/NotoSansCJK-Bold.ttc"},
        {"WenQuanYi Micro Hei", "wqy/wqy-microhei.ttc", nullptr},
        {"Droid Sans Fallback", "droid/DroidSansFallbackFull.ttf", nullptr},
        // Emoji, drawn in one colour like any letter: SDL_ttf 2.20 draws a colour emoji font only
        // at its one bitmap size, far from the size asked.
        {kEmojiFontName, "ancient-scripts/Symbola_hint.ttf", nullptr},
    };
    std::vector<FallbackFont> out;
    // Table order outranks folder order: each face yields at most one entry, from the first folder
    // with its regular file, and its bold is sought in that same folder only.
    for (const Known& k : known) {
        for (const std::string& dir : dirs) {
            const std::string regular = dir + "/" + k.regular;
            if (!IsFile(regular)) continue;
            const std::string bold = k.bold ? dir + "/" + k.bold : std::string();
            out.push_back({k.name, regular, !bold.empty() && IsFile(bold) ? bold : regular, 0});
            break;
        }
    }
    return out;
}

bool FindDejaVuFonts(FontFiles& out, std::string* error, const std::vector<std::string>& dirs, bool askFontconfig) {
    out.regular = Find(dirs, askFontconfig, "DejaVuSans.ttf", "DejaVu Sans:style=Book");
    if (out.regular.empty()) {
        if (error) *error = "font not found: DejaVu Sans (install the Debian package fonts-dejavu-core)";
        return false;
    }
    out.bold = Find(dirs, askFontconfig, "DejaVuSans-Bold.ttf", "DejaVu Sans:style=Bold");
    if (out.bold.empty()) out.bold = out.regular;
    return true;
}

} // namespace mk
