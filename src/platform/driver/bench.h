#pragma once
#include <iosfwd>

#include "platform/game/game.h"

namespace tinsel {

/// `tinsel bench`: for every scene of the table that has a file, the time to load it (with its
/// art unseen, then again with the art sizes known) and the median and worst cost of 300 idle frames after it (headless, 1/60 s steps), then the peak
/// memory of the process. Scripted play-through costs are in bench/ (Google Benchmark).
int run_bench(const GameConfig& config, std::ostream& out);

}  // namespace tinsel
