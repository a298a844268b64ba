/*
 * Passes the command line to mk::RunGame, whose result becomes the exit status.
 */
#include "common/GameApp.h"

int main(int argc, char** argv) { return mk::RunGame(argc, argv); }
