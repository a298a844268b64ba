#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

class Movement;

// The standings panel at the end of a race: the runners in their final order, each name in
// its runner's colour, the player's row marked. Filled each time the panel is shown.
class StandingsBoard : public Component {
public:
    struct Row {
        Ref<GameObject> row;
        Ref<Text> name;
        Ref<Text> note;        // "YOU", "OUT"
        Ref<Image> highlight;  // behind the player's row
    };
    std::vector<Row> rows;

    void OnEnable() override;
    void Update() override;

    // The racing runners (display copies left out), winner first, then by laps still to run,
    // ties kept in the race's own ranking order.
    static std::vector<Movement*> FinalOrder();

private:
    void Fill();
};

} // namespace mk
