/*
 * Races the best stored run as a ghost beside the live one and shows the time gap at the player's
 * crossings. The level-load event resets the state, picks the recording and builds the ghost; the
 * start event fixes the frame from which the race is timed. LateUpdate then poses the ghost and
 * watches the player's lap counter, calling TakeSplit when it drops. Times are game frames since
 * the level load, and startAt_ is -1 until the start. ShowNote holds a text back until its readout
 * can be found in the scene.
 */
#include "replay/RaceGhost.h"

#include <cmath>
#include <cstdio>

#include "content/ui/UiKit.h"
#include "core/BusEvents.h"
#include "core/EventAggregator.h"
#include "core/RaceChoice.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Translation.h"
#include "platform/ui/Text.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"
#include "replay/GhostRunner.h"
#include "replay/ReplayStore.h"
#include "services/SettingsController.h"

namespace mk {
namespace {

// Starting and stopping both take their list from here, so the two name the same events and
// handlers.
EventAggregator::Subscriptions Subscriptions(RaceGhost& self) {
    return {
        {BusEvents::kOnLoadLevel, Listener::Of(&self, &RaceGhost::OnLoadLevel)},
        {BusEvents::kStartGame, Listener::Of(&self, &RaceGhost::OnStartGame)},
    };
}

} // namespace

void RaceGhost::OnEnable() { EventAggregator::StartListening(Subscriptions(*this)); }
void RaceGhost::OnDisable() { EventAggregator::StopListening(Subscriptions(*this)); }

std::int64_t RaceGhost::Frame() const { return World::Get().Clock().gameFrameCount - base_; }

void RaceGhost::OnLoadLevel() {
    World& world = World::Get();
    // The old ghost and lap counts are cleared before the early returns below, so a level without
    // a recording does not inherit them.
    if (GhostRunner* old = ghost_.get()) world.Destroy(&old->gameObject());
    ghost_ = nullptr;
    player_ = nullptr;
    manager_ = world.FindObjectOfType<LevelManager>();
    base_ = world.Clock().gameFrameCount;
    startAt_ = -1;
    laps_ = 0;
    crossings_ = 0;
    split_ = 0;
    LevelManager* manager = manager_.get();
    if (!manager || manager->levelFile.empty()) return;
    Replay best;
    const ReplayStore store(folder);
    const RaceChoice* choice = RaceChoice::Find();
    // A daily race brings the best run of that day's race, not the level's.
    const bool daily = choice && RaceChoice::KindOfThisRace() == RaceChoice::Kind::Daily;
    if (!(daily ? store.BestDaily(choice->day, manager->levelFile, choice->seed, &best)
                : store.BestWon(manager->levelFile, &best)))
        return;
    // The ghost shares the layer of the racing runners; display copies are passed over, and with
    // no runner it stays 0.
    int layer = 0;
    for (Movement* m : world.FindObjectsOfType<Movement>())
        if (!m->isMenu) layer = m->gameObject().GetLayer();
    // Compared here because `best` is moved into the ghost on the next line.
    const bool older = best.physicsEdition != kPhysicsEdition || best.levelSha256 != manager->levelSha256;
    ghost_ = BuildGhostRunner(world, std::move(best), layer, older);
    if (Text* t = note_.get()) t->text = "";
    note_ = nullptr;
    noteLeft_ = 0;
    pendingNote_ = false;
    // Never dropped unsaid: the run may part from where this version's race goes.
    if (ghost_ && older) ShowNote(Tr("Ghost from an older version"), ui::colors::kGold, kOlderNoteSeconds);
}

void RaceGhost::ShowNote(const Words& text, const Color& color, float seconds) {
    // Found once the race's readouts are shown.
    if (!note_)
        for (Text* t : World::Get().FindObjectsOfType<Text>())
            if (t->gameObject().name == kNoteName) note_ = t;
    pendingNote_ = !note_;
    // LateUpdate passes pending_'s own fields back in by reference; the braces build a complete
    // new value before assigning, so the text survives.
    pending_ = {text, color, seconds};
    Text* t = note_.get();
    if (!t) return;
    t->text = text;
    t->color = color;
    noteLeft_ = seconds;
}

void RaceGhost::OnStartGame() {
    // The race counts from the frame after the event: a start at frame 100 gives 101, so frame 100
    // still shows the waiting pose and 101 is race frame 0. A repeated start event changes
    // nothing.
    if (ghost_ && startAt_ < 0) startAt_ = Frame() + 1;
}

void RaceGhost::LateUpdate() {
    GhostRunner* ghost = ghost_.get();
    if (!ghost) return;
    if (!settings_) settings_ = World::Get().FindObjectOfType<SettingsController>();
    if (const SettingsController* settings = settings_.get())
        ghost->SetLook(settings->Current().ghostShown, settings->Current().ghostOpacity);
    // Retries each frame until the readout is found; its display time starts running then.
    if (pendingNote_) ShowNote(pending_.text, pending_.color, pending_.seconds);
    if (noteLeft_ > 0) {
        noteLeft_ -= World::Get().Clock().deltaTime;
        if (Text* t = note_.get(); t && noteLeft_ <= 0) t->text = "";
    }
    const std::int64_t raceFrame = startAt_ < 0 ? -1 : Frame() - startAt_;
    ghost->ShowAt(raceFrame);
    LevelManager* manager = manager_.get();
    if (!manager || raceFrame < 0) return;
    // The counter as first seen is the baseline, so picking up the player is not taken for a
    // crossing.
    if (!player_ && manager->curMov) {
        player_ = manager->curMov;
        laps_ = player_->laps;
    }
    // Laps count down, so going from 3 to 2 is a crossing. A rise is followed without a split.
    if (const Movement* player = player_.get(); player && player->laps < laps_) {
        laps_ = player->laps;
        TakeSplit(raceFrame);
    } else if (player) {
        laps_ = player->laps;
    }
}

void RaceGhost::TakeSplit(std::int64_t raceFrame) {
    // Counted even if no split follows, to stay in step with the numbering of the recorded
    // crossings.
    ++crossings_;
    const std::int64_t theirs = ghost_ ? ghost_->LapFrame(crossings_) : -1;
    if (theirs < 0) return;
    split_ = static_cast<double>(raceFrame - theirs) * Time::kFrameSeconds;
    // The split is stored even while the ghost is hidden; the note alone is left out.
    if (!ghost_->Shown()) return;
    // The text is rounded but the colour is not: a split of -0.04 s reads +0.0 in green, and 0.04
    // s reads +0.0 in red.
    double tenths = std::round(split_ * 10) / 10;
    if (tenths == 0) tenths = 0;  // never "-0.0"
    char number[32];
    std::snprintf(number, sizeof number, "%+.1f", tenths);
    // Ahead of the ghost is less time: green.
    ShowNote(Tr("%s s", {Words(std::string(number))}), split_ <= 0 ? ui::colors::kGreen : ui::colors::kRed, kSplitSeconds);
}

} // namespace mk
