#pragma once
#include <string>

namespace tinsel {

class Game;

/// The game's state as text, one line per fact: the scene, game time and step count, the
/// gate, the pages opened, and every object of the scene (path, activation, local transform,
/// sprite or image, tint alpha, button, sound). Two runs that dump the same text reached the
/// same state (a recording and its replay).
std::string state_dump(Game& game);

}  // namespace tinsel
