#pragma once
#include <string>

namespace tinsel {

class SceneObject;

/// Gives `object`'s sprite (or, on the overlay, its image) the art at `asset`, sized from the
/// SVG (100 px = 1 world unit; 1 px = 1 overlay unit). Missing art is logged once and the
/// asset path is still set, so sprite-name comparisons behave as the game expects.
void set_sprite_asset(SceneObject& object, const std::string& asset);

}  // namespace tinsel
