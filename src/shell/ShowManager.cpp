/*
 * Looks the counter up through the current game instead of holding a static.
 */
#include "shell/ShowManager.h"

ShowManager& ShowManager::Instance() { return tinsel::Game::current().run_object<ShowManager>(); }
