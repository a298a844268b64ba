/*
 * Works out where the player's files live and creates folders on request. ResolveDataDir takes the
 * first non-empty source and only builds a path, creating nothing. Its empty result, when no home
 * folder is known, is refused by EnsureDirectory, which makes the folder one level at a time.
 */
#include "platform/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mk {
namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDir() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    // As the shell's ~ does when HOME is unset.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

bool IsDirectory(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder passes; a dangling link or any other stat failure
    // gives false.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ResolveDataDir(const std::string& cliDataDir) {
    if (!cliDataDir.empty()) return cliDataDir;
    if (std::string dir = EnvOrEmpty("MANEKEN_DATA_DIR"); !dir.empty()) return dir;
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/maneken";
    std::string home = HomeDir();
    if (home.empty()) return {};
    return home + "/.local/share/maneken";
}

bool EnsureDirectory(const std::string& dir, std::string* error) {
    if (dir.empty()) {
        SetError(error, "no data folder given");
        return false;
    }
    // Each prefix ending before a '/' (and the whole path) is created in turn.
    for (std::size_t end = 1; end <= dir.size(); ++end) {
        // For "/a//b" this tries "/a" at end 2 and "/a//b" at end 5; end 3 follows a slash and is
        // skipped by the next test. Starting at 1 means the prefix is never empty.
        if (end < dir.size() && dir[end] != '/') continue;
        if (dir[end - 1] == '/') continue;  // repeated or trailing slashes
        std::string prefix = dir.substr(0, end);
        if (mkdir(prefix.c_str(), 0755) == 0) continue;
        // Saved at once, because the stat inside IsDirectory may overwrite errno.
        int err = errno;
        // An existing folder may answer EACCES or EROFS rather than EEXIST.
        if (IsDirectory(prefix)) continue;
        if (err == EEXIST) {
            SetError(error, "cannot create folder " + dir + ": " + prefix + " exists and is not a folder");
        } else {
            SetError(error, "cannot create folder " + prefix + ": " + std::strerror(err));
        }
        // Parents made before the failure are left in place.
        return false;
    }
    return true;
}

} // namespace mk
