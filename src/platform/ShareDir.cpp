#include "platform/ShareDir.h"

#include <cstdlib>
#include <vector>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mk {
namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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

std::string ProgramDir() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer) - 1) return {};  // none, or cut short
    return Parent(std::string(buffer, static_cast<std::size_t>(n)));
}

std::string ResolveShareDir(std::string* error) {
    if (const char* set = std::getenv("MANEKEN_SHARE_DIR"); set && *set) {
        if (IsDirectory(set)) return set;
        if (error) *error = std::string("MANEKEN_SHARE_DIR names ").append(set).append(", which is no folder");
        return {};
    }
    const std::string program = ProgramDir();
    if (program.empty()) {
        if (error) *error = "cannot tell where the program lies (set MANEKEN_SHARE_DIR to the game's share/maneken folder)";
        return {};
    }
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
