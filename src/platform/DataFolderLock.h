#pragma once
#include <string>

namespace mk {

// An advisory lock on the data folder, held from the start of a run to its end: a lock file
// (maneken.lock) locked with flock. The kernel lets go of it when the process ends, however it
// ends, so a killed game never leaves a stale lock; the pid written into the file is only there
// to name the holder in a message.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "maneken.lock";

    enum class State {
        Held,     // this game owns the folder
        Busy,     // another game holds the lock
        Unusable  // no lock file can be made there (a read-only folder): nobody can own it
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries once, without waiting. `message` says what stands in the way when the state is not
    // Held: the holder's pid for Busy, the system's reason for Unusable.
    State Acquire(const std::string& folder, std::string& message);
    void Release();

private:
    int fd_ = -1;
};

} // namespace mk
