#pragma once
#include <string>

namespace tinsel {
class Behaviour;
}

/// Plays the sound object `prefix` followed by a uniform random number 1 to 5 ("Button3",
/// "Win_Sound5"): the button and win sounds of every game.
void play_sound_variant(tinsel::Behaviour& script, const std::string& prefix);
