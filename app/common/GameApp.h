/*
 * Runs the game and returns 0, 1 on failure or 2 for bad options.
 */
#pragma once

namespace mk {
int RunGame(int argc, char** argv);
}
