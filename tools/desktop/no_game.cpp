// Stand-in for the game's factory in a build without the game library: only --demo runs.
#include "engine/runtime/app.h"

eng::App* eng::createGameApp() { return nullptr; }
