/*
 * Draws the level map from saved progress and starts races from it. Refresh derives each cell's
 * state by comparing its level with the current one, and RaceFromMap repeats that test against the
 * store before it closes the map and hands over to MenuManager.
 */
#include "play/menus/LevelMap.h"

#include <cstdio>

#include "core/LevelRecords.h"
#include "core/Progress.h"
#include "platform/Scene.h"
#include "platform/World.h"
#include "play/menus/MenuManager.h"
#include "core/RaceChoice.h"

namespace mk {

LevelMap::State LevelMap::StateOf(int level, int curLevel) {
    if (level == curLevel) return State::Current;
    return level < curLevel ? State::Open : State::Locked;
}

std::string LevelMap::TimeText(int ms) {
    if (ms <= 0) return "–";
    // Rounds to tenths before splitting, so a carry reaches the minutes: 59960 ms gives 600 tenths
    // and reads 1:00.0, not 0:60.0. The long long sum cannot overflow near the top of int.
    const long long tenths = (ms + 50LL) / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

void LevelMap::OpenMap() {
    Refresh();
    Show(levelMap, true);
}

void LevelMap::CloseMap() { Show(levelMap, false); }

void LevelMap::Refresh() {
    const int cur = Progress::ReadCurLevel();
    for (Cell& c : cells) {
        const LevelRecords::Record record = LevelRecords::Read(c.level);
        const State state = StateOf(c.level, cur);
        if (Button* b = c.button.get()) {
            b->interactable = state != State::Locked;
            // Keys and pads start on the current level, or on the last one once all are won.
            b->focus.mainAction = state == State::Current || (cur > static_cast<int>(cells.size()) && &c == &cells.back());
        }
        if (GameObject* lock = c.lock.get()) lock->SetActive(state == State::Locked);
        if (Text* n = c.number.get()) n->gameObject().SetActive(state != State::Locked);
        if (Image* face = c.face.get())
            face->color = state == State::Current ? currentColor : state == State::Open ? openColor : lockedColor;
        if (Text* t = c.time.get()) t->text = record.bestMs > 0 ? TimeText(record.bestMs) : std::string();
        for (int i = 0; i < 3; ++i) {
            Image* star = c.stars[i].get();
            if (!star) continue;
            // The first two stars show on an unlocked cell; the third also needs a par time, and
            // noPar takes its place otherwise.
            const bool shown = state != State::Locked && (i < 2 || c.parSeconds > 0);
            star->gameObject().SetActive(shown);
            star->color = (record.stars & LevelRecords::kStarBits[i]) ? starOn : starOff;
        }
        if (Text* noPar = c.noPar.get()) noPar->gameObject().SetActive(state != State::Locked && c.parSeconds <= 0);
    }
}

void LevelMap::RaceFromMap(int level) {
    const int cur = Progress::ReadCurLevel();
    MenuManager* menu = FindObjectOfType<MenuManager>();
    if (!menu || StateOf(level, cur) == State::Locked || level >= SceneManager::sceneCountInBuildSettings()) return;
    CloseMap();
    // The current level goes through StartLevel, which records it as Current, so a win moves
    // progress on; a Replay win does not.
    if (level == cur) {
        menu->StartLevel();
        return;
    }
    if (RaceChoice* choice = RaceChoice::Find()) choice->Choose(RaceChoice::Kind::Replay, level);
    menu->RaceLevel(level);
}

} // namespace mk
