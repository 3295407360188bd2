#pragma once
// How the demo plays a kitchen: the kitchen picker (kitchen_picker.h) behind the coins, the retry
// and the way home.
#include <string>

#include "kitchen/kitchen_picker.h"
#include "platform/driver/demo.h"

namespace kitchen_demo {

/// The table of a kitchen scene: coins first, then the picker; a lost level is tried again and
/// a won one left home to `next`. Padlocks, store, rating and the next level stay shut.
tinsel::DemoTable table(std::string scene, std::string game, std::string next, kitchen_picker::Kitchen kitchen);

}  // namespace kitchen_demo
