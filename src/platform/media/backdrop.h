#pragma once
#include <optional>

#include "platform/scene/types.h"

namespace tinsel {

class SceneObject;

/// How the bars round the frame (a 4:3 tablet's top and bottom, a wide phone's sides) show the
/// scene: its backdrop, enlarged about the frame's centre until it covers the window, darkened.
/// Only drawn: nothing outside the frame is ever pressed.
struct BarBackdrop {
    const SceneObject* object = nullptr;
    Affine picture_to_screen;  ///< the sprite's local units to window pixels, enlarged
    Rect local;                ///< the sprite's rectangle in its local units
    Vec2 picture_px;           ///< the size the sprite is drawn at in the frame (its raster's)
    Color colour;              ///< its tint, darkened
};

inline constexpr double bar_backdrop_shade = 0.42;

/// The first sprite (not particles) of the world's items in drawing order: the scene's bottom-most.
template <class Items>
const SceneObject* bottom_sprite(const Items& items) {
    for (const auto& item : items)
        if (!item.particles) return item.object;
    return nullptr;
}

/// Where the frame lies in the window, as the painter's Frame says: its pixels, the world it
/// shows, and the world-to-window matrix.
struct FrameView {
    Rect stage;  ///< the frame's rectangle in window pixels
    Rect seen;   ///< the visible world rectangle
    Affine world_to_screen;
};

/// The backdrop of a scene whose bottom-most world sprite is `bottom` (the first one drawn), in
/// a `width` x `height` window; none when the frame fills the window, or `bottom` is missing,
/// turned, or does not cover the whole visible world (then the bars stay plain).
std::optional<BarBackdrop> bar_backdrop(const SceneObject* bottom, const FrameView& frame, int width, int height);

}  // namespace tinsel
