#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <utility>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DataDir.h"
#include "platform/DataFolderLock.h"
#include "platform/MessageText.h"
#include "platform/WebStorage.h"

namespace mk {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

} // namespace

// Strings are skipped, so their brackets do not count. A text that is no JSON at all may count
// wrong; the parse refuses it anyway.
bool NestedDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    // Non-blocking: a pipe put in the file's place must not hang the start.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buffer[8192];
    const std::size_t stopAt = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    while (out.size() < stopAt) {
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, stopAt - out.size()));
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            int err = errno;
            close(fd);
            errno = err;
            return false;
        }
    }
    close(fd);
    return true;
}

namespace {

// "<file>.tmp-<pid>" or "<file>.tmp-<pid>.<n>": the pid of the writer; 0 when `name` is none.
long TemporaryWriter(const std::string& name, const std::string& file) {
    const auto at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return 0;
    if (!file.empty() && (at != file.size() || name.compare(0, at, file) != 0)) return 0;
    std::string rest = name.substr(at + 5);
    if (const auto dot = rest.find('.'); dot != std::string::npos) {
        const std::string n = rest.substr(dot + 1);
        if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos) return 0;
        rest.resize(dot);
    }
    if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(rest);
}

// Removes the temporaries in `folder` (of `file` only, unless empty) whose writer is gone.
void RemoveTemporariesOfDeadWriters(const std::string& folder, const std::string& file) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = TemporaryWriter(name, file);
        // A live process (or one we may not signal) may still be writing its copy.
        if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        unlink((folder + "/" + name).c_str());  // a folder of that name stays: not ours to judge
    }
    closedir(dir);
}

// A new file for the copy, next to `path`: "<path>.tmp-<pid>", else (something we cannot remove
// stands there, such as a folder) "<path>.tmp-<pid>.<n>".
int CreateTemporary(const std::string& path, std::string& temp, std::string* error) {
    // Made afresh, so nothing planted under the name (a link to another file) is written through.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const std::string base = path + ".tmp-" + std::to_string(getpid());
    int firstError = 0;
    for (int n = 1; n <= 8; ++n) {
        temp = n == 1 ? base : base + "." + std::to_string(n);
        int fd = open(temp.c_str(), flags, 0644);
        // Under our own pid it is a leftover or a plant, never a live writer's: unlink removes a
        // link itself, not what it points at.
        if (fd < 0 && errno == EEXIST && unlink(temp.c_str()) == 0) fd = open(temp.c_str(), flags, 0644);
        if (fd >= 0) return fd;
        if (!firstError) firstError = errno;
        if (errno != EEXIST && errno != EISDIR && errno != EPERM) break;
    }
    Fail(error, "cannot create " + base + ": " + ErrnoText(firstError));
    return -1;
}

} // namespace

void RemoveDeadWritersTemporaries(const std::string& path) {
    RemoveTemporariesOfDeadWriters(ParentFolder(path), path.substr(path.find_last_of('/') + 1));
}

void RemoveLeftoverTemporaries(const std::string& folder) { RemoveTemporariesOfDeadWriters(folder, ""); }

bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error) {
    std::string folder = ParentFolder(path);
    std::string why;
    if (!DataFolderLock::MayWriteIn(folder, why)) return Fail(error, why);
    std::string folderError;
    if (!EnsureDirectory(folder, &folderError)) return Fail(error, folderError);
    {
        // Once per file and run: a killed writer's copy is never renamed, so it would stay forever.
        static std::mutex mutex;
        static std::set<std::string> swept;
        std::lock_guard lock(mutex);
        if (swept.insert(path).second) RemoveDeadWritersTemporaries(path);
    }

    std::string temp;
    const int fd = CreateTemporary(path, temp, error);
    if (fd < 0) return false;

    auto failAndRemove = [&](const std::string& step, int err) {
        unlink(temp.c_str());
        return Fail(error, step + " " + temp + ": " + ErrnoText(err));
    };
    if (!WriteAll(fd, data)) {
        int err = errno;
        close(fd);
        return failAndRemove("cannot write", err);
    }
    if (fsync(fd) != 0) {
        int err = errno;
        close(fd);
        return failAndRemove("cannot flush", err);
    }
    if (close(fd) != 0) return failAndRemove("cannot close", errno);
    if (rename(temp.c_str(), path.c_str()) != 0) return failAndRemove("cannot rename", errno);

    // Without this the rename itself may not survive a power cut.
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return Fail(error, "cannot open folder " + folder + ": " + ErrnoText(errno));
    // EINVAL: the file system cannot flush folders at all; nothing more can be done there.
    if (fsync(dirFd) != 0 && errno != EINVAL) {
        int err = errno;
        close(dirFd);
        return Fail(error, "cannot flush folder " + folder + ": " + ErrnoText(err));
    }
    close(dirFd);
    PersistWrites();
    return true;
}

std::string MoveAside(const std::string& path) {
    std::string base = path + ".bad-" + UtcStamp();
    std::string target = base;
    for (int n = 2; PathExists(target); ++n) target = base + "-" + std::to_string(n);
    if (rename(path.c_str(), target.c_str()) != 0) return "could not be moved aside (" + ErrnoText(errno) + ")";
    return "moved aside as " + target;
}

std::string ParentFolder(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string JsonTextFault(const std::string& text) {
    if (text.size() > kMaxJsonFileBytes) return "larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB";
    // The JSON parser stops at a NUL byte as at the end: what follows would be dropped unseen.
    if (text.find('\0') != std::string::npos) return "holds a NUL byte, which JSON text never does";
    if (NestedDeeperThan(text, kMaxJsonNesting))
        return "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return {};
}

std::string JsonObjectFileText(nlohmann::json object, const std::vector<std::string>& droppable,
                               std::vector<std::string>& dropped, std::string& fault) {
    // Texts typed by the player may hold broken UTF-8; replacing those bytes beats losing the file.
    auto text = [](const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    std::string out = text(object) + "\n";
    fault = JsonTextFault(out);
    if (fault.empty()) return out;
    std::vector<std::pair<std::size_t, std::string>> bySize;
    for (const std::string& key : droppable)  // each as "key":value,
        if (auto it = object.find(key); it != object.end()) bySize.emplace_back(text(*it).size() + key.size() + 4, key);
    std::sort(bySize.begin(), bySize.end(), std::greater<>());
    std::size_t size = out.size();
    for (const auto& [entrySize, key] : bySize) {
        if (size <= kMaxJsonFileBytes) break;
        object.erase(key);
        dropped.push_back(key);
        size -= std::min(size, entrySize);
    }
    if (!dropped.empty()) out = text(object) + "\n";
    fault = JsonTextFault(out);
    if (!fault.empty()) {
        fault = "it would be " + fault + " and refused when read back";
        return {};
    }
    return out;
}

std::string LeftOutLine(const std::string& path, const std::vector<std::string>& dropped) {
    std::string names;
    for (std::size_t i = 0; i < dropped.size() && i < 5; ++i) names += (i ? ", " : "") + Quoted(dropped[i]);
    if (dropped.size() > 5) names += " and " + std::to_string(dropped.size() - 5) + " more";
    return path + ": left out " + std::to_string(dropped.size()) + " entries the game does not use (" + names +
           "), so that the file stays within " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB";
}

JsonFileState ReadJsonObjectFile(const std::string& path, nlohmann::json& out, std::string& fault) {
    std::string text;
    if (!ReadWholeFile(path, text, kMaxJsonFileBytes)) {
        const int err = errno;
        // ENOTDIR: a file stands where the folder should be, so there is no such file either.
        if (err == ENOENT || err == ENOTDIR) return JsonFileState::Missing;
        fault = std::strerror(err);
        return err == EACCES || err == EPERM ? JsonFileState::Denied : JsonFileState::Broken;
    }
    if (fault = JsonTextFault(text); !fault.empty()) return JsonFileState::Broken;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        fault = e.what();
        return JsonFileState::Broken;
    }
    if (!out.is_object()) {
        fault = std::string("top level is ") + out.type_name() + ", not an object";
        return JsonFileState::Broken;
    }
    return JsonFileState::Ok;
}

} // namespace mk
