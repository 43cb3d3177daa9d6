// Compiled by CTest, not linked: with a listed scene it compiles, with a misspelt one it must not
// (the scene names are a list the compiler checks). PROBE_SCENE is given on the command line.
#include "flow/eventmanager.h"

void probe() { quorvane::addEvent(quorvane::Scene::PROBE_SCENE); }
