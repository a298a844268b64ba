#include "common/GameApp.h"

#include <cstdio>

namespace mk {

int RunGame(int /*argc*/, char** /*argv*/) {
    std::fprintf(stderr, "maneken: the game window is not built yet\n");
    return 1;
}

} // namespace mk
