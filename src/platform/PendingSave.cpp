/*
 * Tracks whether a file is still owed a write and paces the retries. Save runs the caller's writer
 * at once and sets flags and wait by its outcome; SaveAtFrameEnd counts the wait down and calls
 * Save when a change is due or urged.
 */
#include "platform/PendingSave.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace mk {

PendingSave::PendingSave(std::string what, std::string path) : what_(std::move(what)), path_(std::move(path)) {}

bool PendingSave::Save(const Write& write) {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (leaveFileAlone_) return false;  // said once, when it began
    urged_ = false;
    std::string error;
    if (!write(error)) {
        if (!failing_)
            Log::Error("Could not save " + what_ + " to " + path_ + ": " + error + "; trying again later");
        failing_ = true;
        waitLeft_ = nextWait_;
        // Failures in a row wait 0.5, 1, 2, 4, 8, 16 and from then on 30 seconds.
        nextWait_ = std::min(nextWait_ * 2, kLongestWait);
        return false;
    }
    if (failing_) Log::Info("Saved " + what_ + " to " + path_ + " again");
    failing_ = false;
    nextWait_ = kFirstWait;
    waitLeft_ = 0;
    dirty_ = false;
    return true;
}

void PendingSave::SaveAtFrameEnd(double realSeconds, const Write& write) {
    if (realSeconds > 0) waitLeft_ -= realSeconds;
    if (dirty_ && (waitLeft_ <= 0 || urged_)) Save(write);
    urged_ = false;
}

} // namespace mk
