#include "content/panels/PanelsStandings.h"

#include <algorithm>

#include "platform/World.h"
#include "play/race/NextOut.h"
#include "play/runner/Movement.h"

namespace mk {

std::vector<Movement*> StandingsBoard::FinalOrder() {
    std::vector<Movement*> runners;
    for (Movement* m : FindObjectsOfType<Movement>())
        if (!m->isMenu) runners.push_back(m);
    // A winner has finished; everybody else is ranked as the race's standings rank them, by what
    // is left to run and then how far along the lap, and a knocked-out runner keeps the place it
    // had when it went out.
    std::stable_sort(runners.begin(), runners.end(), [](const Movement* a, const Movement* b) {
        const bool aWon = a->win && a->laps <= 0, bWon = b->win && b->laps <= 0;
        if (aWon != bWon) return aWon;
        const RaceStanding sa = StandingOf(*a), sb = StandingOf(*b);
        if (RanksAhead(sa, sb) || RanksAhead(sb, sa)) return RanksAhead(sa, sb);
        return a->position < b->position;
    });
    return runners;
}

void StandingsBoard::OnEnable() { Fill(); }

// Runners still on the track keep running after the end; the board follows them.
void StandingsBoard::Update() { Fill(); }

void StandingsBoard::Fill() {
    const std::vector<Movement*> order = FinalOrder();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        GameObject* object = row.row.get();
        if (!object) continue;
        const bool used = i < order.size();
        if (object->activeSelf() != used) object->SetActive(used);
        if (!used) continue;
        const Movement* runner = order[i];
        if (Text* name = row.name.get()) {
            name->text = Movement::ShownName(runner->namePlayer);
            name->color = runner->colorArrow;
            name->color.a = 1;
        }
        if (Text* note = row.note.get()) {
            const bool out = runner->loose && !(runner->win && runner->laps <= 0);
            note->text = !runner->isBot ? (out ? "YOU · OUT" : "YOU") : (out ? "OUT" : "");
        }
        if (Image* highlight = row.highlight.get()) highlight->SetEnabled(!runner->isBot);
    }
}

} // namespace mk
