// tidewrack: the game in a window, or headless (a scenario, or a fixed number of frames).

#include "app/run_game.h"
#include "scenes/scene_registry.h"

int main(int argc, char** argv) { return tw::runGame(argc, argv, tw::registerScenes); }
