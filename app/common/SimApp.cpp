#include "common/SimApp.h"

#include <cstdio>

namespace mk {

int RunSimulator(int /*argc*/, char** /*argv*/) {
    std::fprintf(stderr, "maneken-sim: no levels yet\n");
    return 1;
}

} // namespace mk
