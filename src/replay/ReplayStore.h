#pragma once
#include <optional>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace mk {

class RaceRecorder;
class World;

// The replays kept in a folder (replays/ in the data folder): each race one file, named by
// when it was recorded so the names sort oldest first. A folder keeps the best won run of each
// level (and of each daily race) and the newest kKeepRecent replays; the rest go.
class ReplayStore {
public:
    static constexpr std::size_t kKeepRecent = 30;
    static constexpr const char* kFolderName = "replays";

    explicit ReplayStore(std::string folder) : folder_(std::move(folder)) {}
    const std::string& Folder() const { return folder_; }

    // Writes `replay` as a new file (atomically: a crash leaves the old folder or the new file,
    // never half a file), then trims the folder. The new file's path, or empty with `error`.
    std::string Save(const Replay& replay, std::string* error);
    // Removes what the folder need not keep; files it cannot read are left alone.
    void Trim() const;
    // The best won run of a level file: the fewest race frames, the earlier on a tie. Also
    // found when it was recorded on another version of the file or another physics edition;
    // the caller decides what to make of that.
    std::optional<std::string> BestWon(const std::string& levelFile, Replay* out = nullptr) const;
    // The best won run of one daily race: its day, its level file and its seed.
    std::optional<std::string> BestDaily(int day, const std::string& levelFile, std::uint64_t seed,
                                         Replay* out = nullptr) const;

    struct Entry {
        std::string path;
        Replay replay;
    };
    // Every replay the folder holds that can be read, oldest first.
    std::vector<Entry> List() const;

private:
    template <class Fits>
    std::optional<std::string> BestWhere(Fits fits, Replay* out) const;

    std::string folder_;
};

// Adds a kept recorder to `world` that saves every race into `folder`, and clears the folder of
// what killed writers left there. Only for a game that owns the data folder.
RaceRecorder* AddReplayRecording(World& world, const std::string& folder);

} // namespace mk
