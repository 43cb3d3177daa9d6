#include "flow/main.h"

int main() { return quorvane::runGame(); }
