#pragma once

namespace mk {
int RunSimulator(int argc, char** argv);
}
