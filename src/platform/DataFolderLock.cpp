#include "platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DataDir.h"
#include "platform/Log.h"

namespace mk {
namespace {

// The pid the holder wrote, as digits only; empty when there is none to show.
std::string HolderPid(int fd) {
    char text[16] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(n));
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {};
    return pid;
}

// "a/b//" and "a/b" name one folder.
std::string Normalized(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The held locks of this process by folder; the writers ask them.
std::mutex g_mutex;
std::map<std::string, DataFolderLock*>& Held() {
    static std::map<std::string, DataFolderLock*> held;
    return held;
}

} // namespace

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::State DataFolderLock::OpenAndLock(const std::string& folder, int& out, std::string& message) {
    const std::string path = folder + "/" + kFileName;
    // Never through a link: the file is written, and a link could point anywhere. Non-blocking:
    // a pipe at the name must not hang the start.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);  // flock needs no write access
    if (fd < 0) {
        message = "cannot open " + path + ": " + std::strerror(errno);
        return State::Unusable;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        message = "cannot use " + path + ": it is not a plain file";
        close(fd);
        return State::Unusable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            const std::string pid = HolderPid(fd);
            message = pid.empty() ? "another game" : "another game (process " + pid + ")";
            close(fd);
            return State::Busy;
        }
        message = "cannot lock " + path + ": " + std::strerror(err);
        close(fd);
        return State::Unusable;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Only a name for messages: a lock file that cannot be written still locks.
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
    out = fd;
    return State::Held;
}

DataFolderLock::State DataFolderLock::Acquire(const std::string& folder, std::string& message) {
    Release();
    const State state = OpenAndLock(folder, fd_, message);
    if (state != State::Held) return state;
    folder_ = Normalized(folder);
    std::lock_guard lock(g_mutex);
    Held()[folder_] = this;
    return State::Held;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    {
        std::lock_guard lock(g_mutex);
        if (auto it = Held().find(folder_); it != Held().end() && it->second == this) Held().erase(it);
    }
    close(fd_);  // lets go of the flock
    fd_ = -1;
}

bool DataFolderLock::StillHeld(std::string& why) {
    const std::string path = folder_ + "/" + kFileName;
    struct stat now {}, held {};
    if (lstat(path.c_str(), &now) == 0 && fstat(fd_, &held) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino)
        return true;
    // The folder (or the lock file in it) was removed or replaced while we ran: whoever locks
    // what stands there now owns it. Until this game has it, the old lock stays (and the folder
    // stays ours to ask about), so each later write tries again.
    std::string message;
    int fd = -1;
    if (EnsureDirectory(folder_, &message) && OpenAndLock(folder_, fd, message) == State::Held) {
        close(fd_);
        fd_ = fd;
        Log::Info("The data folder " + folder_ + " was replaced while the game ran; it is locked again");
        return true;
    }
    why = "the data folder " + folder_ + " was replaced while the game ran and cannot be locked again (" +
          message + "); nothing is written there while another game may own it";
    return false;
}

bool DataFolderLock::MayWriteIn(const std::string& folder, std::string& why) {
    std::lock_guard lock(g_mutex);
    const auto it = Held().find(Normalized(folder));
    return it == Held().end() || it->second->StillHeld(why);
}

} // namespace mk
