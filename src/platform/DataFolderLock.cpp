#include "platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

} // namespace

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::State DataFolderLock::Acquire(const std::string& folder, std::string& message) {
    Release();
    const std::string path = folder + "/" + kFileName;
    // Never through a link: the file is written, and a link could point anywhere.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // flock needs no write access
    if (fd < 0) {
        message = "cannot open " + path + ": " + std::strerror(errno);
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
    fd_ = fd;
    const std::string pid = std::to_string(getpid()) + "\n";
    // Only a name for messages: a lock file that cannot be written still locks.
    if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid.data(), pid.size(), 0);
    return State::Held;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    close(fd_);  // lets go of the flock
    fd_ = -1;
}

} // namespace mk
