#pragma once
#include <SDL.h>

#include <string>

#include "platform/scene/types.h"

namespace tinsel {

class TextRenderer;

/// Small drawing helpers shared by the renderer and the house adverts. Pixels, y down.
SDL_Color to_sdl(Color c);
void fill_rect(SDL_Renderer* r, SDL_FRect rect, Color c);
/// A filled disc (a triangle fan; every renderer, software included, draws geometry).
void fill_circle(SDL_Renderer* r, float cx, float cy, float radius, Color c);
/// A filled rectangle with round corners.
void fill_round_rect(SDL_Renderer* r, SDL_FRect rect, float radius, Color c);
/// A thick line (a quad).
void draw_thick_line(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, Color c);
/// Text centred on (cx, cy), `pixel_size` high; false when no text could be drawn.
bool draw_text_centred(SDL_Renderer* r, TextRenderer& text, const std::string& s, float cx,
                       float cy, int pixel_size, Color c, bool bold = false);

}  // namespace tinsel
