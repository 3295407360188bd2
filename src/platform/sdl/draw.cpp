/*
 * Turns colours and simple shapes into SDL render calls. Rectangles go through the renderer's draw
 * colour and blend mode, while discs, round corners and thick lines carry their colour in each
 * vertex and go out as untextured triangles. Those triangles use whatever draw blend mode the
 * renderer has, which fill_rect sets and the other shapes leave alone. Text comes as a texture
 * from the text renderer, is tinted here and is not freed here.
 */
#include "platform/sdl/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/text.h"

namespace tinsel {
namespace {

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

SDL_Color to_sdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

void fill_rect(SDL_Renderer* r, SDL_FRect rect, Color c) {
    const SDL_Color s = to_sdl(c);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    SDL_RenderFillRectF(r, &rect);
}

void fill_circle(SDL_Renderer* r, float cx, float cy, float radius, Color c) {
    constexpr int segments = 40;
    const SDL_Color s = to_sdl(c);
    SDL_Vertex v[segments + 1];
    int idx[segments * 3];
    v[0] = {{cx, cy}, s, {0, 0}};
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * pi * i / segments;
        v[i + 1] = {{cx + radius * static_cast<float>(std::cos(a)), cy + radius * static_cast<float>(std::sin(a))}, s, {0, 0}};
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        // The last triangle wraps to the first rim point, (39 + 1) % 40 + 1 = 1, which closes the
        // disc.
        idx[i * 3 + 2] = (i + 1) % segments + 1;
    }
    SDL_RenderGeometry(r, nullptr, v, segments + 1, idx, segments * 3);
}

void fill_round_rect(SDL_Renderer* r, SDL_FRect rect, float radius, Color c) {
    // A radius above half a side would make the strips below negative: 14 on a 100 x 20 rectangle
    // becomes 10.
    radius = std::min({radius, rect.w / 2, rect.h / 2});
    if (radius <= 0.5f) return fill_rect(r, rect, c);
    fill_rect(r, {rect.x + radius, rect.y, rect.w - 2 * radius, rect.h}, c);
    fill_rect(r, {rect.x, rect.y + radius, radius, rect.h - 2 * radius}, c);
    fill_rect(r, {rect.x + rect.w - radius, rect.y + radius, radius, rect.h - 2 * radius}, c);
    // Quarter discs at the corners; whole discs would overlap the straight parts and, with a
    // translucent colour, show darker seams.
    constexpr int steps = 10;
    const SDL_Color s = to_sdl(c);
    // Centres run top left, top right, bottom right, bottom left, matching arcs that start at pi
    // and advance a quarter turn per corner with y down.
    const float cxs[4] = {rect.x + radius, rect.x + rect.w - radius, rect.x + rect.w - radius, rect.x + radius};
    const float cys[4] = {rect.y + radius, rect.y + radius, rect.y + rect.h - radius, rect.y + rect.h - radius};
    for (int k = 0; k < 4; ++k) {
        SDL_Vertex v[steps + 2];
        int idx[steps * 3];
        v[0] = {{cxs[k], cys[k]}, s, {0, 0}};
        // An open arc needs one rim point more than it has triangles, so this loop includes
        // `steps`.
        for (int i = 0; i <= steps; ++i) {
            const double a = pi + k * pi / 2 + (pi / 2) * i / steps;
            v[i + 1] = {{cxs[k] + radius * static_cast<float>(std::cos(a)), cys[k] + radius * static_cast<float>(std::sin(a))}, s, {0, 0}};
        }
        for (int i = 0; i < steps; ++i) {
            idx[i * 3] = 0;
            idx[i * 3 + 1] = i + 1;
            idx[i * 3 + 2] = i + 2;
        }
        SDL_RenderGeometry(r, nullptr, v, steps + 2, idx, steps * 3);
    }
}

void draw_thick_line(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, Color c) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coincident ends give no direction, and the next line would divide by zero.
    if (len <= 0) return;
    // The normal scaled to half the width: a line from (0, 0) to (10, 0) of width 4 gets corners 2
    // pixels either side.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_Color s = to_sdl(c);
    SDL_Vertex v[4] = {{{x0 + nx, y0 + ny}, s, {0, 0}}, {{x1 + nx, y1 + ny}, s, {0, 0}},
                       {{x1 - nx, y1 - ny}, s, {0, 0}}, {{x0 - nx, y0 - ny}, s, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

bool draw_text_centred(SDL_Renderer* r, TextRenderer& text, const std::string& s, float cx,
                       float cy, int pixel_size, Color c, bool bold) {
    const TextTexture* t = text.label(r, s, pixel_size, bold);
    if (!t) return false;
    const SDL_Color col = to_sdl(c);
    // Both mods stay on the texture after the copy, so they are set again at every draw.
    SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t->texture, col.a);
    const SDL_FRect dst{cx - t->width / 2.0f, cy - t->height / 2.0f, static_cast<float>(t->width),
                        static_cast<float>(t->height)};
    SDL_RenderCopyF(r, t->texture, nullptr, &dst);
    return true;
}

}  // namespace tinsel
