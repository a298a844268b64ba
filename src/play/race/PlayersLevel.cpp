/*
 * Fills the roster from saved progress and random draws, and hands out character templates by id.
 * Awake settles which copy stays, Start makes the first fill, and GetPlayersForLevel can be called
 * again for new opponents. The player's id is a copy of the saved skin, refreshed by the bus event
 * rather than by a new draw.
 */
#include "play/race/PlayersLevel.h"

#include "core/EventAggregator.h"
#include "core/Progress.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace mk {

MK_THREAD_LOCAL Ref<PlayersLevel> PlayersLevel::instance;

void PlayersLevel::Awake() {
    if (instance) {
        Destroy(&gameObject());
        // Without this return the duplicate would replace the kept roster in `instance`.
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(PlayersLevel& self) {
    // Both enabling and disabling build their list here, so what is removed matches what was
    // added.
    return {
        {BusEvents::kUpdantePlayer, Listener::Of(&self, &PlayersLevel::SetActiveManeken)},
    };
}

} // namespace

void PlayersLevel::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void PlayersLevel::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void PlayersLevel::Start() {
    player.id = GetPlayerIdPrefab();
    ReadPlayerName();
    GetPlayersForLevel();
}

// Read afresh for every level, so a player renamed in the menu races under the new name.
void PlayersLevel::ReadPlayerName() {
    std::string fresh;
    player.name = Progress::ReadNamePlayer(fresh);
}

int PlayersLevel::GetPlayerIdPrefab() const { return Progress::ActiveSkin(); }

void PlayersLevel::GetPlayersForLevel() {
    const int count = static_cast<int>(manekens.size());
    opponent1.id = Random::Range(0, count);
    opponent2.id = Random::Range(0, count);
    opponent1.name = getRandomName();
    opponent2.name = getRandomName();
    ReadPlayerName();
}

std::string PlayersLevel::getRandomName() const {
    // Relies on Range leaving out its upper bound: 14 names need indexes 0 to 13.
    return kNames[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kNames.size())))];
}

bool PlayersLevel::GetBuyManeken(int idManeken) const { return Progress::IsSkinOwned(idManeken); }

int PlayersLevel::GetActiveManeken() const { return Progress::ActiveSkin(); }

void PlayersLevel::SetActiveManeken() { player.id = GetPlayerIdPrefab(); }

const ObjectTemplate* PlayersLevel::GetManekenTemplate(int id) {
    if (manekens.empty()) return nullptr;
    if (id >= 0 && id < static_cast<int>(manekens.size())) return manekens[static_cast<std::size_t>(id)];
    // With 5 templates, ids -1 and 5 both end up here. One flag serves all bad ids, so after -1 is
    // logged, 5 falls back silently.
    if (!reportedBadId) {
        reportedBadId = true;
        Log::Error("character id " + std::to_string(id) + " has no template; using character 0");
    }
    return manekens[0];
}

} // namespace mk
