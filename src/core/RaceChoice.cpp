/*
 * Holds the chosen race across the load into its scene and seeds the random numbers for it. Choose
 * seeds for what is drawn as the load starts, and OnLoadLevel seeds again in the level itself, so
 * draws made in between do not shift the race.
 */
#include "core/RaceChoice.h"

#include "core/EventAggregator.h"
#include "core/Progress.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace mk {

namespace {

EventAggregator::Subscriptions Subscriptions(RaceChoice& self) {
    return {{BusEvents::kOnLoadLevel, Listener::Of(&self, &RaceChoice::OnLoadLevel)}};
}

} // namespace

RaceChoice* RaceChoice::Find() { return FindObjectOfType<RaceChoice>(); }

RaceChoice::Kind RaceChoice::KindOfThisRace() {
    const RaceChoice* choice = Find();
    // A choice made for another scene says nothing about this one.
    if (!choice || choice->level != SceneManager::GetActiveScene().buildIndex) return Kind::Current;
    return choice->kind;
}

int RaceChoice::ChosenLevel() {
    const RaceChoice* choice = Find();
    return choice && choice->level > 0 ? choice->level : Progress::ReadCurLevel();
}

void RaceChoice::Choose(Kind chosen, int chosenLevel, std::uint64_t chosenSeed, int chosenDay) {
    kind = chosen;
    level = chosenLevel;
    seed = chosenSeed;
    day = chosenDay;
    // The opponents are drawn as the load starts: the same ones for the same seed.
    if (seed != 0) Random::InitState(seed);
}

void RaceChoice::OnEnable() { EventAggregator::StartListening(Subscriptions(*this)); }
void RaceChoice::OnDisable() { EventAggregator::StopListening(Subscriptions(*this)); }

void RaceChoice::OnLoadLevel() {
    // The level test keeps a leftover seed out of other scenes.
    if (seed != 0 && level == SceneManager::GetActiveScene().buildIndex) Random::InitState(seed);
}

} // namespace mk
