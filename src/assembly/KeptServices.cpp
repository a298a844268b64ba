/*
 * Builds the objects a race needs beside its level: one that outlives scene loads, holding the
 * event bus and, on request, the services around it, and a separate one carrying the character
 * roster.
 */
#include "assembly/KeptServices.h"

#include "content/audio/SoundEffects.h"
#include "content/maneken/Skins.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "play/race/NextOutTracker.h"
#include "play/race/PlayersLevel.h"
#include "core/RaceChoice.h"
#include "services/SettingsController.h"

namespace mk {

GameObject* AddKeptServices(World& world, KeptServices which) {
    GameObject* kept = world.CreateObject("EventAggregator");
    kept->AddComponent<EventAggregator>();
    if (which == KeptServices::All) {
        kept->AddComponent<SettingsController>();
        kept->AddComponent<SoundEffects>();
        kept->AddComponent<NextOutTracker>();
        kept->AddComponent<RaceChoice>();
    }
    world.DontDestroyOnLoad(kept);
    return kept;
}

// Unlike the kept object, this one is not marked to survive a scene load.
PlayersLevel* AddRoster(World& world) {
    return world.Spawn([](World& w) {
                   GameObject* o = w.CreateObject("PlayersLevel");
                   o->AddComponent<PlayersLevel>()->manekens = Skins::Templates();
                   return o;
               })->GetComponent<PlayersLevel>();
}

} // namespace mk
