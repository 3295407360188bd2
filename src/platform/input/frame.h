#pragma once
#include "platform/media/backdrop.h"
#include "platform/scene/types.h"

namespace tinsel {

class Scene;

/// The stage every window shows: one 16:9 frame holding the camera's view of the world and the
/// 1280 x 720 overlay, fitted whole into the window and centred, with bars above and below a
/// tall window or beside a wide one. Input, the renderer, shots and the .play driver all map
/// through it, and nothing outside it is drawn or pressed. Screen values are window pixels,
/// origin top left, y down.
class Frame {
public:
    static constexpr double aspect = 16.0 / 9.0;
    static constexpr double overlay_width = 1280, overlay_height = 720;

    /// A whole-pixel rectangle (for clipping), x and y of its top-left corner.
    struct Pixels {
        int x = 0, y = 0, w = 0, h = 0;
    };

    Frame() : Frame(1280, 720) {}
    Frame(int window_width, int window_height);

    int window_width() const { return window_w_; }
    int window_height() const { return window_h_; }
    /// The frame in window pixels (min = top-left corner); fractional on odd window sizes.
    Rect screen_rect() const { return rect_; }
    /// The frame rounded to whole pixels: the clip rectangle the renderer draws through.
    Pixels pixels() const;
    /// Inside the visible frame, as drawn (`pixels()`); a point in a bar is not.
    bool contains_screen(Vec2 screen) const;

    /// Pixels per overlay unit.
    double overlay_scale() const { return rect_.size().x / overlay_width; }
    Vec2 screen_to_overlay(Vec2 screen) const;
    Vec2 overlay_to_screen(Vec2 overlay) const;
    /// The overlay units the frame shows: x in [-640, 640], y in [-360, 360].
    static Rect overlay_rect();
    static bool contains_overlay(Vec2 overlay) { return overlay_rect().contains(overlay); }

    /// The world the frame shows, in world units: the camera's position, half-height the scene's
    /// base half-height / zoom, half-width 16/9 of that. The same on every window shape.
    static Rect world_rect(const Scene& scene);
    static bool contains_world(Vec2 world, const Scene& scene) { return world_rect(scene).contains(world); }
    /// Pixels per world unit.
    double world_scale(const Scene& scene) const;
    Vec2 screen_to_world(Vec2 screen, const Scene& scene) const;
    Vec2 world_to_screen(Vec2 world, const Scene& scene) const;
    /// World units -> window pixels, and overlay units -> window pixels, as matrices.
    Affine world_to_screen_matrix(const Scene& scene) const;
    /// Where the frame lies in the window and what world it shows, for media's painters' pieces.
    FrameView view(const Scene& scene) const;
    Affine overlay_to_screen_matrix() const;

private:
    int window_w_, window_h_;
    Rect rect_;
};

}  // namespace tinsel
