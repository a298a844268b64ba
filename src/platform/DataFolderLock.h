#pragma once
#include <string>

namespace mk {

// An advisory lock on the data folder, held from the start of a run to its end: a lock file
// (maneken.lock) locked with flock. The kernel lets go of it when the process ends, however it
// ends, so a killed game never leaves a stale lock; the pid written into the file is only there
// to name the holder in a message.
//
// A held lock answers for its folder: every write there (WriteFileAtomically, the analytics log)
// asks it first. When the folder has been removed or its lock file replaced since, it takes the
// lock again on what stands there now; while another game holds that, nothing is written.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "maneken.lock";

    enum class State {
        Held,     // this game owns the folder
        Busy,     // another game holds the lock
        Unusable  // no lock can be had (a read-only folder, a link or a file we may not open
                  // at the lock's name): this game cannot know it is alone, so it writes nothing
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries once, without waiting. `message` says what stands in the way when the state is not
    // Held: the holder's pid for Busy, the system's reason for Unusable.
    State Acquire(const std::string& folder, std::string& message);
    void Release();

    // May this process write into `folder` now? True for a folder no lock of this process
    // answers for; else true while the lock is still held on the folder as it is now (taken
    // again if the folder was replaced). False with the reason otherwise.
    static bool MayWriteIn(const std::string& folder, std::string& why);

private:
    static State OpenAndLock(const std::string& folder, int& fd, std::string& message);
    bool StillHeld(std::string& why);

    int fd_ = -1;
    std::string folder_;
};

} // namespace mk
