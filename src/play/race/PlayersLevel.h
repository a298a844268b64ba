#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/ThreadLocal.h"

namespace mk {

// The roster: the player's character and name, the two opponents drawn for the next race, and
// every character template by id. The first copy lives for the whole run; later copies (a
// scene carrying one is loaded again) remove themselves at once.
class PlayersLevel : public Component {
public:
    struct dataBot {
        std::int32_t id = 0;  // index into manekens
        std::string name;
    };

    dataBot player;
    dataBot opponent1;
    dataBot opponent2;
    // Every character template, in id order; id 0 is the free default character.
    std::vector<const ObjectTemplate*> manekens;

    // The one live roster (of this thread's world).
    static MK_THREAD_LOCAL Ref<PlayersLevel> instance;

    static constexpr std::array<const char*, 14> kNames = {
        "Albert", "Alex",    "vasia19",  "Maria2", "ProstoMaria", "Gena",   "Babe",
        "malish", "Emily",   "Jessica",  "Isla",   "Isabella",    "Poppy",  "Sophie"};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    int GetPlayerIdPrefab() const;
    // Draws new opponents; they may share a template or a name with each other or the player.
    void GetPlayersForLevel();
    void ReadPlayerName();
    std::string getRandomName() const;
    bool GetBuyManeken(int idManeken) const;
    int GetActiveManeken() const;
    // Handler of "UpdantePlayer".
    void SetActiveManeken();

    // The template for a character id. An id with no template (a stale or hand-edited
    // preference file) gets template 0 and one error line; null only when there are none.
    const ObjectTemplate* GetManekenTemplate(int id);

private:
    bool reportedBadId = false;
};

} // namespace mk
