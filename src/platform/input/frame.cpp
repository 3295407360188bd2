/*
 * Fits the 16:9 stage into a window once, at construction, then derives each mapping from that
 * stored rectangle. Points going to the screen pass through a matrix and points coming back
 * through its inverse, so the two directions agree. World mappings read the scene's camera afresh
 * on every call.
 */
#include "platform/input/frame.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"

namespace tinsel {

// Sizes below 1 become 1, which keeps the overlay scale above zero and its matrix invertible.
Frame::Frame(int window_width, int window_height)
    : window_w_(std::max(1, window_width)), window_h_(std::max(1, window_height)) {
    // As big as fits: full height on a wide window, full width on a tall one.
    const double w = std::min<double>(window_w_, window_h_ * aspect);
    const double h = w / aspect;
    const Vec2 min{(window_w_ - w) / 2, (window_h_ - h) / 2};
    rect_ = {min, {min.x + w, min.y + h}};
}

Frame::Pixels Frame::pixels() const {
    // Edges are rounded, not the size: a 1000 x 1000 window gives y 218.75 to 781.25, so rows 219
    // to 781, height 562.
    const int x0 = static_cast<int>(std::lround(rect_.min.x)), y0 = static_cast<int>(std::lround(rect_.min.y));
    const int x1 = static_cast<int>(std::lround(rect_.max.x)), y1 = static_cast<int>(std::lround(rect_.max.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Frame::contains_screen(Vec2 s) const {
    // Exactly the pixels drawn: what shows can be pressed, and a bar pixel cannot.
    const Pixels p = pixels();
    // Half-open: the right and bottom edges already belong to the bar.
    return s.x >= p.x && s.x < p.x + p.w && s.y >= p.y && s.y < p.y + p.h;
}

Rect Frame::overlay_rect() { return Rect::from_centre({0, 0}, {overlay_width, overlay_height}); }

Vec2 Frame::screen_to_overlay(Vec2 s) const { return overlay_to_screen_matrix().inverse().apply(s); }

Vec2 Frame::overlay_to_screen(Vec2 o) const { return overlay_to_screen_matrix().apply(o); }

Affine Frame::overlay_to_screen_matrix() const {
    const double k = overlay_scale();
    const Vec2 c = rect_.centre();
    // The negative scale turns y-up overlay units into y-down pixels; overlay (0, 0) lands on the
    // frame's centre.
    return {k, 0, 0, -k, c.x, c.y};
}

Rect Frame::world_rect(const Scene& scene) {
    SceneObject* cam = scene.camera_object();
    // A missing camera or a zoom of zero or less counts as zoom 1.
    const double zoom = cam && cam->camera() && cam->camera()->zoom > 0 ? cam->camera()->zoom : 1;
    const double half_height = scene.base_half_height() / zoom;
    const Vec2 centre = cam ? cam->position().xy() : Vec2{};
    return Rect::from_centre(centre, {2 * half_height * aspect, 2 * half_height});
}

double Frame::world_scale(const Scene& scene) const { return rect_.size().y / world_rect(scene).size().y; }

Affine Frame::world_to_screen_matrix(const Scene& scene) const {
    const Rect world = world_rect(scene);
    const double ppu = rect_.size().y / world.size().y;
    const Vec2 c = rect_.centre(), w = world.centre();
    // The offsets put the camera's position on the frame's centre. With half-height 2.5 in a
    // 720-pixel frame, ppu is 144.
    return {ppu, 0, 0, -ppu, c.x - w.x * ppu, c.y + w.y * ppu};
}

Vec2 Frame::screen_to_world(Vec2 s, const Scene& scene) const {
    return world_to_screen_matrix(scene).inverse().apply(s);
}

Vec2 Frame::world_to_screen(Vec2 w, const Scene& scene) const { return world_to_screen_matrix(scene).apply(w); }

FrameView Frame::view(const Scene& scene) const {
    const Pixels p = pixels();
    return {Rect{{double(p.x), double(p.y)}, {double(p.x + p.w), double(p.y + p.h)}}, world_rect(scene),
            world_to_screen_matrix(scene)};
}

}  // namespace tinsel
