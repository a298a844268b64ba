#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// The level map, on its panel: every level in order, the ones passed with their stars and best
// time, the current one marked, later ones locked. A level passed can be raced again from here;
// that never moves the current level back.
class LevelMap : public Component {
public:
    struct Cell {
        int level = 0;
        double parSeconds = 0;  // 0: none, so no third star
        Ref<Button> button;
        Ref<Image> face;
        Ref<Text> number;
        Ref<Text> time;
        Ref<GameObject> lock;
        Ref<Image> stars[3];
        Ref<Text> noPar;  // stands in the third star's place
    };
    std::vector<Cell> cells;
    WidgetRef<GameObject> levelMap{"levelMap"};
    // The faces of the cells by state, and the stars earned and not (the panel sets them).
    Color currentColor{0, 1, 0, 1};
    Color openColor{0, 0, 1, 1};
    Color lockedColor{0.5f, 0.5f, 0.5f, 1};
    Color starOn{1, 1, 0, 1};
    Color starOff{0.5f, 0.5f, 0.5f, 1};

    static constexpr const char* kCellPrefix = "btnMapLevel";

    enum class State { Locked, Current, Open };
    static State StateOf(int level, int curLevel);
    // M:SS.s
    static std::string TimeText(int ms);

    void OpenMap();
    void CloseMap();
    // Every cell as the saves say now.
    void Refresh();
    // A cell's press: a level passed is raced again, the current one as PLAY races it.
    void RaceFromMap(int level);
};

} // namespace mk
