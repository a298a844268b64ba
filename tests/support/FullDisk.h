#pragma once
// A full disk for the save tests, two ways: a tiny tmpfs mounted over a folder and filled to the
// last block (needs the right to mount, as root has), or a file-size limit on this process, past
// which every write fails (EFBIG) as on a full disk, wherever the file is.
#include <csignal>
#include <fstream>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>

namespace mk::test {

class FullDisk {
public:
    enum class Kind { Tmpfs, FileSizeLimit };

    // `room`: bytes a file may still reach under the limit (the tmpfs has none left).
    FullDisk(const std::string& folder, Kind kind, rlim_t room = 0) : folder_(folder) {
        if (kind == Kind::Tmpfs) {
            if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return;
            mounted_ = true;
            std::ofstream filler(folder + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size())) {
            }
            ready_ = true;
        } else {
            getrlimit(RLIMIT_FSIZE, &old_);
            oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{room, old_.rlim_max};
            limited_ = ready_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FullDisk() {
        Free();
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // False when this kind cannot be had here (no right to mount).
    bool Ready() const { return ready_; }
    // Space comes back.
    void Free() {
        if (mounted_) std::remove((folder_ + "/filler").c_str());
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, oldSignal_);
            limited_ = false;
        }
    }

private:
    std::string folder_;
    bool mounted_ = false, limited_ = false, ready_ = false;
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace mk::test
