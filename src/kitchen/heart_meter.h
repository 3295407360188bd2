#pragma once
#include <string>

namespace tinsel {
class Behaviour;
class SceneObject;
}  // namespace tinsel

/// The hearts counter as a four-year-old reads it: `target` little hearts on the plaque, the
/// first `hearts` of them filled (one row up to five, else two). The label on `counter` keeps
/// "hearts/target" for the code and tests that read it, but is not drawn.
void show_hearts(tinsel::Behaviour& b, tinsel::SceneObject& counter, int hearts, int target);

/// The name of the `i`-th heart (from 1) under the counter.
std::string heart_pip_name(int i);
