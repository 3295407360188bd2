/*
 * Keeps the process's current game as a chain: step_up remembers the game it replaces, so
 * step_down calls must come in reverse order.
 */
#include "platform/scene/game_services.h"

#include <stdexcept>

namespace tinsel {

namespace {
GameServices* g_current = nullptr;
}

GameServices& GameServices::current() {
    if (!g_current) throw std::logic_error("no game is running");
    return *g_current;
}
bool GameServices::has_current() { return g_current != nullptr; }

void GameServices::step_up() {
    previous_current_ = g_current;
    g_current = this;
}
void GameServices::step_down() { g_current = previous_current_; }

}  // namespace tinsel
