#pragma once
#include <functional>
#include <string>

namespace mk {

// What a player's file is owed: changes not on disk yet stay owed until a write succeeds. After
// a failed write the end of a frame tries again only once a wait has passed, longer after every
// failure in a row, so a full disk is not hammered every frame; the log gets one line when
// writing stops working and one when it works again, however many tries lie between.
class PendingSave {
public:
    static constexpr double kFirstWait = 0.5;  // seconds
    static constexpr double kLongestWait = 30;

    // Writes the file; false with `error` saying why.
    using Write = std::function<bool(std::string& error)>;

    PendingSave() = default;  // in memory only: nothing is ever written
    // `what` names the contents in the log lines ("preferences", "settings").
    PendingSave(std::string what, std::string path);

    void Changed() { dirty_ = true; }
    bool IsDirty() const { return dirty_; }
    // What changed must reach the disk at the next frame end, whatever wait a failed write
    // started: the happening in progress ends first, so all it changes goes in one write.
    void Urge() { urged_ = true; }

    // From now on the file is never written (another game owns the data folder, or the file may
    // not be read); changes stay in memory.
    void LeaveFileAlone() { leaveFileAlone_ = true; }
    bool WritesFile() const { return !path_.empty() && !leaveFileAlone_; }

    // Writes now, changed or not. False when nothing was written.
    bool Save(const Write& write);
    // The end of a frame `realSeconds` long: writes what changed once no wait is running (or
    // at once when urged).
    void SaveAtFrameEnd(double realSeconds, const Write& write);

private:
    std::string what_;
    std::string path_;
    bool dirty_ = false;
    bool urged_ = false;
    bool leaveFileAlone_ = false;
    bool failing_ = false;
    double nextWait_ = kFirstWait;
    double waitLeft_ = 0;
};

} // namespace mk
