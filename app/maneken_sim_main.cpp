/*
 * Passes the command line to mk::RunSimulator, whose result becomes the exit status.
 */
#include "common/SimApp.h"

int main(int argc, char** argv) { return mk::RunSimulator(argc, argv); }
