/*
 * Works out whether the bottom sprite can fill the bars and, if so, where to draw it. A chain of
 * early exits rules out sprites that would leave gaps; what passes gets one matrix from its local
 * units to enlarged window pixels.
 */
#include "platform/media/backdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace tinsel {

std::optional<BarBackdrop> bar_backdrop(const SceneObject* bottom, const FrameView& frame, int width, int height) {
    struct {
        double x, y, w, h;
    } const stage{frame.stage.min.x, frame.stage.min.y, frame.stage.size().x, frame.stage.size().y};
    if (!bottom || stage.w <= 0 || stage.h <= 0 || (stage.w >= width && stage.h >= height)) return std::nullopt;
    const Sprite* s = bottom->sprite();
    if (!s || !s->enabled || s->fill < 1 || s->tint.a < 0.99) return std::nullopt;
    const Affine world = bottom->world_matrix();
    // Upright only: a turned picture's corners would not say what it covers.
    if (std::abs(world.b) > 1e-9 || std::abs(world.c) > 1e-9) return std::nullopt;
    const Rect local = Rect::from_centre({0, 0}, s->size);
    // A negative scale swaps the corners, so min and max are taken again below.
    const Vec2 p = world.apply(local.min), q = world.apply(local.max);
    const Rect covers{{std::min(p.x, q.x), std::min(p.y, q.y)}, {std::max(p.x, q.x), std::max(p.y, q.y)}};
    const Rect seen = frame.seen;
    const double slack = 1e-6 * std::max(seen.size().x, seen.size().y);
    if (covers.min.x > seen.min.x + slack || covers.min.y > seen.min.y + slack || covers.max.x < seen.max.x - slack ||
        covers.max.y < seen.max.y - slack)
        return std::nullopt;

    const Affine m = frame.world_to_screen * world;
    // The larger ratio covers both directions. A 1024x576 stage at y 96 in a 1024x768 window gives
    // k = 4/3 about (512, 384), so its edges 96 and 672 land on 0 and 768.
    const double k = std::max(static_cast<double>(width) / stage.w, static_cast<double>(height) / stage.h);
    const Vec2 c{stage.x + stage.w / 2.0, stage.y + stage.h / 2.0};
    const Affine enlarge{k, 0, 0, k, c.x - k * c.x, c.y - k * c.y};
    BarBackdrop out;
    out.object = bottom;
    out.picture_to_screen = enlarge * m;
    out.local = local;
    // Taken from `m`, before the enlargement.
    out.picture_px = {std::abs(m.a) * local.size().x, std::abs(m.d) * local.size().y};
    out.colour = {s->tint.r * bar_backdrop_shade, s->tint.g * bar_backdrop_shade, s->tint.b * bar_backdrop_shade, 1};
    return out;
}

}  // namespace tinsel
