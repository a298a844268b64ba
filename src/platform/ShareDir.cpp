/*
 * Finds the folder of shipped files by trying an environment variable first and then two places
 * relative to the running program. ProgramDir supplies the program's folder, with one body for
 * Emscripten and one that reads Linux's /proc.
 */
#include "platform/ShareDir.h"

#include <cstdlib>
#include <vector>

#include <limits.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/DataDir.h"

namespace mk {
namespace {

// Works on the text alone: "/opt/game" gives "/opt", "/opt" gives "/" and a name without a slash
// gives ".".
std::string Parent(const std::string& dir) {
    const auto slash = dir.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : dir.substr(0, slash);
}

std::string Join(std::string dir, const char* name) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir.append(name);
}

} // namespace

#ifdef __EMSCRIPTEN__
// Under node, the folder of the script (its files are the machine's own); in a page, the root
// of the packed files.
EM_JS(char*, mk_program_dir, (), {
    var dir = ENVIRONMENT_IS_NODE ? scriptDirectory : "/";
    while (dir.length > 1 && dir.endsWith("/")) dir = dir.slice(0, -1);
    return allocateUTF8(dir);
});

std::string ProgramDir() {
    char* dir = mk_program_dir();
    std::string out = dir ? dir : "";
    // allocateUTF8 takes its memory from malloc, so it is released here after the copy.
    std::free(dir);
    return out;
}
#else
std::string ProgramDir() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the length comes from n.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer) - 1) return {};  // none, or cut short
    return Parent(std::string(buffer, static_cast<std::size_t>(n)));
}
#endif

std::string ResolveShareDir(std::string* error) {
    if (const char* set = std::getenv("MANEKEN_SHARE_DIR"); set && *set) {
        if (IsDirectory(set)) return set;
        if (error) *error = std::string("MANEKEN_SHARE_DIR names ").append(set).append(", which is no folder");
        // A set variable that names no folder ends the search; the places near the program are not
        // tried.
        return {};
    }
    const std::string program = ProgramDir();
    if (program.empty()) {
        if (error) *error = "cannot tell where the program lies (set MANEKEN_SHARE_DIR to the game's share/maneken folder)";
        return {};
    }
    // For a program in /opt/game/bin, the folder below /opt/game is tried before the one below
    // /opt/game/bin.
    const std::vector<std::string> candidates = {Join(Parent(program), "share/maneken"), Join(program, "share/maneken")};
    for (const std::string& dir : candidates)
        if (IsDirectory(dir)) return dir;
    if (error) {
        std::string tried;
        for (const std::string& dir : candidates) tried += (tried.empty() ? "" : " and ") + dir;
        *error = "cannot find the game's files: no folder " + tried + " (set MANEKEN_SHARE_DIR to the game's share/maneken folder)";
    }
    return {};
}

} // namespace mk
