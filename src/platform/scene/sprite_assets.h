#pragma once
#include <algorithm>
#include <string>

#include "platform/scene/types.h"

namespace tinsel {

class SceneObject;

/// The longest side, in SVG pixels, a picture is drawn at by default.
inline constexpr double default_picture_pixels = 4096;

/// A picture's default size from its SVG's own (pixels), the longest side at most
/// `default_picture_pixels`: a 30000 px drawing is not drawn 30000 px across by default.
inline Vec2 default_picture_size(Vec2 svg_pixels) {
    const double longest = std::max(svg_pixels.x, svg_pixels.y);
    return longest > default_picture_pixels ? svg_pixels * (default_picture_pixels / longest) : svg_pixels;
}

/// Gives `object`'s sprite (or, on the overlay, its image) the art at `asset`, sized from the
/// SVG (100 px = 1 world unit; 1 px = 1 overlay unit). Missing art is logged once and the
/// asset path is still set, so sprite-name comparisons behave as the game expects.
void set_sprite_asset(SceneObject& object, const std::string& asset);

}  // namespace tinsel
