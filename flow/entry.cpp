/*
 * Runs the game and exits with its status.
 */
#include "flow/main.h"

// Keeps argv[0], since readCommandLine starts at index 1.
int main(int argc, char** argv) { return quorvane::runGame({argv, argv + argc}); }
