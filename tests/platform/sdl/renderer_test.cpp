#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/shot.h"
#include "platform/game/game.h"

#include "sdl_fixture.h"

namespace tinsel {
namespace {

// The fixture draws at 1280x720 with a half-height of 3.2: 112.5 px per world unit, the
// world origin at (640, 360), and the overlay at one pixel per unit.
constexpr double ppu = 112.5;
int px(double world_x) { return static_cast<int>(640 + world_x * ppu); }
int py(double world_y) { return static_cast<int>(360 - world_y * ppu); }

GameConfig fixture() {
    GameConfig c = present_fixture();
    c.seed = 5;
    c.seeded = true;
    return c;
}

std::unique_ptr<Game> shot_scene() {
    auto game = std::make_unique<Game>(fixture());
    game->scenes().load("Shot");
    game->tick(1.0 / 60);
    EXPECT_EQ(game->scene().name(), "Shot");
    return game;
}

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult colour_at(SDL_Surface* s, int x, int y, Rgb want, int tolerance = 12) {
    const Rgb got = pixel(s, x, y);
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") found " << got.r << "," << got.g
                                         << "," << got.b << " wanted " << want.r << "," << want.g << "," << want.b;
}

const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
const Rgb yellow{255, 255, 0}, magenta{255, 0, 255}, background{18, 18, 28};

/// A software target kept across frames, drawn by one Renderer.
struct Target {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<Renderer> renderer;
    Target(Game& game, int w = 1280, int h = 720)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)),
          renderer(std::make_unique<Renderer>(sdl, game.content(), game.log(), 5)) {}
    ~Target() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* draw(Game& game) {
        renderer->draw(game, surface->w, surface->h);
        SDL_RenderFlush(sdl);
        return surface;
    }
};

TEST(Shot, WritesAPngWithSpritesInPlaceTheOverlayOnTopAndTintsApplied) {
    auto game = shot_scene();
    const auto out = std::filesystem::temp_directory_path() / "tinsel_present_test" / "shot.png";
    std::filesystem::remove(out);
    std::string error;
    ASSERT_TRUE(write_frame_png(*game, out, 1280, 720, &error)) << error;
    SDL_Surface* png = IMG_Load(out.c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);

    EXPECT_TRUE(colour_at(png, px(-3) - 40, py(0), red));       // the red sprite
    EXPECT_TRUE(colour_at(png, px(-3) - 70, py(0), background));  // and only where it is
    EXPECT_TRUE(colour_at(png, 330, 360, blue));                // overlay dot over the red sprite
    EXPECT_TRUE(colour_at(png, px(3), py(0), blue));            // white sprite tinted blue
    EXPECT_TRUE(colour_at(png, px(3), py(2), {136, 136, 141}, 6));  // half alpha over the background
    EXPECT_TRUE(colour_at(png, px(0), py(2), green));           // higher draw order on top
    EXPECT_TRUE(colour_at(png, px(-1.5), py(2), green));        // same order: later in the scene on top
    EXPECT_TRUE(colour_at(png, px(0), py(0), background));      // inactive parent: not drawn
    SDL_FreeSurface(png);

    EXPECT_FALSE(write_frame_png(*game, out, 0, 720, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(write_frame_png(*game, "/proc/no/such/dir/x.png", 64, 64, &error));
}

TEST(Shot, SizeIsWidthByHeightInPixels) {
    EXPECT_EQ(parse_frame_size("960x720"), (std::pair{960, 720}));
    EXPECT_EQ(parse_frame_size("1560X720"), (std::pair{1560, 720}));
    for (const char* bad : {"", "960", "960x", "x720", "960x720x2", "-960x720", "0x720", "960 x 720", "9999x720",
                            "960*720", "1e3x720"})
        EXPECT_FALSE(parse_frame_size(bad)) << bad;
}

TEST(Renderer, MirrorRotationAndFlipsTurnTheSprite) {
    auto game = shot_scene();
    Target t(*game);
    SDL_Surface* s = t.draw(*game);
    // Halves: yellow on the left, magenta on the right, 2 x 1 units.
    EXPECT_TRUE(colour_at(s, px(-4) - 50, py(-2), yellow));
    EXPECT_TRUE(colour_at(s, px(-4) + 50, py(-2), magenta));
    EXPECT_TRUE(colour_at(s, px(-1.5) - 50, py(-2), magenta));  // mirror_x
    EXPECT_TRUE(colour_at(s, px(-1.5) + 50, py(-2), yellow));
    EXPECT_TRUE(colour_at(s, px(1.5), py(-2) + 50, yellow));    // turned 90: left half now below
    EXPECT_TRUE(colour_at(s, px(1.5), py(-2) - 50, magenta));
    EXPECT_TRUE(colour_at(s, px(1.5) + 80, py(-2), background));  // and narrow
    EXPECT_TRUE(colour_at(s, px(4) - 50, py(-2), magenta));     // rotated 180 about y: a flip
    EXPECT_TRUE(colour_at(s, px(4) + 50, py(-2), yellow));

    // Half-way round, a card is seen edge-on: its width shrinks by the cosine.
    game->scene().find("Plain")->set_local_rotation({0, 60, 0});
    s = t.draw(*game);
    EXPECT_TRUE(colour_at(s, px(-4) - 50, py(-2), yellow));
    EXPECT_TRUE(colour_at(s, px(-4) - 62, py(-2), background));  // 112 px wide -> 56
}

TEST(Renderer, CameraPositionAndZoomMoveTheWorldButNotTheOverlay) {
    auto game = shot_scene();
    Target t(*game);
    SceneObject* cam = game->scene().find("Camera");
    cam->set_local_position({-3, 0, 0});
    cam->camera()->zoom = 2;
    SDL_Surface* s = t.draw(*game);
    // The red sprite is now centred and twice as big (225 px).
    EXPECT_TRUE(colour_at(s, 640 + 100, 360 + 100, red));
    EXPECT_TRUE(colour_at(s, 640 + 120, 360, background));
    EXPECT_TRUE(colour_at(s, 330, 360, blue));  // the overlay stays put
}

TEST(Renderer, OverlayFillsPressesLabelsAndClipsScrollViews) {
    auto game = shot_scene();
    Target t(*game);
    SDL_Surface* s = t.draw(*game);
    // Bar: 200 x 40 at overlay (400, 250), half filled from the left.
    EXPECT_TRUE(colour_at(s, 1040 - 80, 110, white));
    EXPECT_TRUE(colour_at(s, 1040 + 80, 110, background));
    // Big_Button before and while held: darker and a little smaller.
    EXPECT_TRUE(colour_at(s, 240, 110, white));
    EXPECT_TRUE(colour_at(s, 240 + 48, 110, white));
    game->scene().find("Big_Button")->button()->held = true;
    s = t.draw(*game);
    EXPECT_TRUE(colour_at(s, 240, 110, {209, 209, 209}, 4));
    EXPECT_TRUE(colour_at(s, 240 + 48, 110, background));
    // The yellow title label is drawn in its colour around (640, 60).
    int yellow_pixels = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 540; x < 740; ++x) yellow_pixels += near(pixel(s, x, y), yellow, 30);
    EXPECT_GT(yellow_pixels, 200);
    // The scroll view shows its row at the top and scrolls it out of sight, clipped.
    EXPECT_TRUE(colour_at(s, 640, 680, green));
    game->scene().find("List")->scroll_view()->position = 0;
    s = t.draw(*game);
    EXPECT_TRUE(colour_at(s, 640, 680, background));
    EXPECT_TRUE(colour_at(s, 640, 480, background));  // moved up 200, but outside the view
}

TEST(Renderer, OnlyALiveButtonLooksPressedUnderTheFinger) {
    auto game = shot_scene();
    Target t(*game);
    // An overlay button and a world one (a sprite with a hit box), pressed through real input.
    SceneObject& world = *game->scene().find("Tinted");
    world.add_hitbox().size = {1, 1};
    world.add_button();
    struct Case {
        const char* what;
        bool enabled, locked, pressed_look;
    };
    const Case cases[] = {
        {"live", true, false, true},
        {"disabled", false, false, false},
        {"locked", true, true, false},
    };
    for (const Case& k : cases) {
        for (Button* b : {game->scene().find("Big_Button")->button(), world.button()}) {
            b->enabled = k.enabled;
            b->locked = k.locked;
        }
        for (SDL_Point at : {SDL_Point{240, 110}, SDL_Point{px(3), py(0)}}) {
            game->input().push(Input::Kind::Down, {double(at.x), double(at.y)});
            game->tick(1.0 / 60);
            SDL_Surface* s = t.draw(*game);
            const bool overlay = at.x == 240;
            const Rgb plain = overlay ? white : blue;
            const Rgb shaded = overlay ? Rgb{209, 209, 209} : Rgb{0, 0, 209};
            EXPECT_TRUE(colour_at(s, at.x, at.y, k.pressed_look ? shaded : plain, 4)) << k.what;
            // Squished: the edge of the picture falls back to the background.
            const int edge = overlay ? at.x + 48 : px(3.47);
            EXPECT_TRUE(colour_at(s, edge, at.y, k.pressed_look ? background : plain)) << k.what;
            game->input().push(Input::Kind::Up, {double(at.x), double(at.y)});
            game->tick(1.0);
        }
    }
}

TEST(Renderer, WorldAndOverlayShareOneFrameOnEveryWindowShape) {
    auto game = shot_scene();
    Target t(*game, 1920, 720);
    SDL_Surface* s = t.draw(*game);
    EXPECT_TRUE(colour_at(s, 960 - 300 + 20, 360, blue));      // overlay centred, same scale
    EXPECT_TRUE(colour_at(s, 960 - 337 - 40, 360, red));       // world centred, same height
    Target tall(*game, 640, 720);                               // narrow: both shrink to fit
    s = tall.draw(*game);
    EXPECT_TRUE(colour_at(s, 320 - 150, 360, blue));
    EXPECT_TRUE(colour_at(s, 320 - 169 - 20, 360, red));       // 56.25 px per unit
    EXPECT_TRUE(colour_at(s, 320 - 169 - 36, 360, background));
}

TEST(Renderer, NothingIsDrawnInTheBarsRoundTheFrame) {
    auto game = shot_scene();
    const Rgb bars{23, 33, 61};
    // Every pixel of a bar is the plain bar colour.
    auto plain = [&](SDL_Surface* s, int x0, int y0, int x1, int y1) {
        int other = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) other += !near(pixel(s, x, y), bars, 2);
        return other;
    };
    {
        // 4:3: a frame of 960 x 540 at y = 90, 84.375 px per unit, the world origin at (480, 360).
        // A world sprite and an overlay button straddle its top edge.
        game->scene().find("Top")->set_local_position({0, 3.2});
        game->scene().find("Big_Button")->set_local_position({-400, 360});
        Target t(*game, 960, 720);
        SDL_Surface* s = t.draw(*game);
        EXPECT_TRUE(colour_at(s, 480, 100, green));
        EXPECT_TRUE(colour_at(s, 480, 80, bars, 2));
        EXPECT_TRUE(colour_at(s, 180, 100, white));
        EXPECT_TRUE(colour_at(s, 180, 80, bars, 2));
        EXPECT_EQ(plain(s, 0, 0, 960, 90), 0);
        EXPECT_EQ(plain(s, 0, 630, 960, 720), 0);
        EXPECT_TRUE(colour_at(s, 480, 625, background));  // the stage itself keeps its colour
    }
    {
        // 19.5:9: a frame of 1280 x 720 at x = 140; the red sprite and the button straddle its
        // right edge, as objects parked just off-stage do.
        game->scene().find("Red")->set_local_position({5.69, 0});
        game->scene().find("Big_Button")->set_local_position({640, -200});
        Target t(*game, 1560, 720);
        SDL_Surface* s = t.draw(*game);
        EXPECT_TRUE(colour_at(s, 1400, 360, red));
        EXPECT_TRUE(colour_at(s, 1440, 360, bars, 2));
        EXPECT_TRUE(colour_at(s, 1400, 560, white));
        EXPECT_TRUE(colour_at(s, 1440, 560, bars, 2));
        EXPECT_EQ(plain(s, 0, 0, 140, 720), 0);
        EXPECT_EQ(plain(s, 1420, 0, 1560, 720), 0);
    }
}

TEST(Renderer, ParticlesDrawInTheirMaterialColour) {
    auto game = shot_scene();
    Target t(*game);
    SDL_Surface* s = t.draw(*game);
    int greenish = 0;
    for (int y = py(2.2) - 60; y < py(2.2) + 60; ++y)
        for (int x = px(-4.5) - 60; x < px(-4.5) + 60; ++x) {
            const Rgb c = pixel(s, x, y);
            greenish += c.g > 120 && c.r < 60 && c.b < 80;
        }
    EXPECT_GT(greenish, 100);
}

TEST(Renderer, JellyWobblesAndShineSweepsOnlyWhileOn) {
    auto game = shot_scene();
    Target t(*game);
    SceneObject* red_obj = game->scene().find("Red");
    auto width_of_red = [&](SDL_Surface* s) {
        int w = 0;
        for (int x = 150; x < 450; ++x) w += near(pixel(s, x, py(0) + 50), red, 40);
        return w;
    };
    const int rest = width_of_red(t.draw(*game));
    EXPECT_NEAR(rest, 112, 2);
    red_obj->sprite()->jelly = true;
    int widest = rest, narrowest = rest;
    for (int i = 0; i < 30; ++i) {
        game->tick(1.0 / 60);
        const int w = width_of_red(t.draw(*game));
        widest = std::max(widest, w);
        narrowest = std::min(narrowest, w);
    }
    EXPECT_GT(widest - narrowest, 8);
    red_obj->sprite()->jelly = false;
    for (int i = 0; i < 60; ++i) {
        game->tick(1.0 / 60);
        t.draw(*game);
    }
    EXPECT_NEAR(width_of_red(t.draw(*game)), rest, 2);  // settled again

    // Shine: over a full cycle some frame lights the sprite up, some leave it as it is.
    red_obj->sprite()->asset = "Test/Grey";
    red_obj->sprite()->shine = true;
    int brightest = 0, darkest = 255;
    for (int i = 0; i < 140; ++i) {
        game->tick(1.0 / 60);
        const Rgb c = pixel(t.draw(*game), px(-3), py(0));
        brightest = std::max(brightest, c.r);
        darkest = std::min(darkest, c.r);
    }
    EXPECT_NEAR(darkest, 0x60, 3);
    EXPECT_GT(brightest, 0x60 + 60);
    red_obj->sprite()->shine = false;
    for (int i = 0; i < 140; i += 7) {
        for (int k = 0; k < 7; ++k) game->tick(1.0 / 60);
        EXPECT_NEAR(pixel(t.draw(*game), px(-3), py(0)).r, 0x60, 3);
    }
}

TEST(Renderer, AntialiasedEdgesBlendWithoutDarkFringes) {
    auto game = shot_scene();
    Target t(*game);
    // The blue dot over a white sprite, drawn at a size between raster steps so it is resampled.
    game->scene().find("Red")->sprite()->asset = "Test/White";
    game->scene().find("Red")->set_local_scale({1.6, 1.6, 1});
    game->scene().find("Panel")->set_local_scale({0.93, 0.93, 1});
    SDL_Surface* s = t.draw(*game);
    // Blue over white only ever lowers red and green; a premultiplied mix-up darkens blue too.
    int edge_pixels = 0;
    for (int y = 320; y < 400; ++y) {
        for (int x = 300; x < 380; ++x) {
            const Rgb c = pixel(s, x, y);
            EXPECT_GE(c.b, 250) << x << "," << y;
            edge_pixels += c.r > 20 && c.r < 235;
        }
    }
    EXPECT_GT(edge_pixels, 20);  // the edge really is soft
}

TEST(Renderer, ZoomingRasterisesInStepsNotEveryFrame) {
    auto game = shot_scene();
    Target t(*game);
    t.draw(*game);
    const auto before = t.renderer->rasterisations();
    for (int i = 0; i <= 60; ++i) {
        game->scene().find("Camera")->camera()->zoom = 1 + i / 60.0;
        t.draw(*game);
    }
    // Every asset of the scene, a few bucket steps each over one octave.
    EXPECT_LE(t.renderer->rasterisations() - before, 6u * 5);
    EXPECT_GT(t.renderer->rasterisations(), before);
}

TEST(Renderer, AZoomedInSpriteIsMadeOnlyInTheTilesInView) {
    auto game = shot_scene();
    for (const bool off_thread : {false, true}) {
        Target t(*game);
        if (off_thread) t.renderer->make_tiles_off_thread();
        SceneObject* cam = game->scene().find("Camera");
        // The halves card (2 x 1 units) 40 times over: 9,000 px wide, the seam in the middle.
        cam->set_local_position({-4, -2, 0});
        cam->camera()->zoom = 40;
        SDL_Surface* s = t.draw(*game);
        // Off the thread, the card shows at once from its whole raster, then from its tiles.
        for (int i = 0; off_thread && t.renderer->cached_tiles() < 4 && i < 6000; ++i) {
            SDL_Delay(5);
            s = t.draw(*game);
        }
        s = t.draw(*game);
        EXPECT_TRUE(colour_at(s, 600, 360, yellow)) << off_thread;
        EXPECT_TRUE(colour_at(s, 680, 360, magenta)) << off_thread;
        EXPECT_TRUE(colour_at(s, 680, 40, magenta)) << off_thread;
        // A few tiles of 512 px, not a 9,000 px picture (nor the 4,096 px a whole one stops at).
        EXPECT_GE(t.renderer->cached_tiles(), 4u);
        EXPECT_LE(t.renderer->cached_tiles(), 12u);
        EXPECT_LT(t.renderer->texture_bytes(), 24u << 20);
        cam->set_local_position({0, 0, 0});
        cam->camera()->zoom = 1;
        // Zoomed out again, the tiles go once the frame has not shown them for a while.
        for (int i = 0; i < 40; ++i) t.draw(*game);
        EXPECT_EQ(t.renderer->cached_tiles(), 0u);
    }
}

TEST(Renderer, AGlidesLandingIsMadeAheadOfIt) {
    auto game = shot_scene();
    Target t(*game);
    t.renderer->make_tiles_off_thread();
    Camera& cam = *game->scene().find("Camera")->camera();
    t.draw(*game);
    EXPECT_EQ(t.renderer->cached_tiles(), 0u);
    // Still at zoom 1, nothing is tiled; the glide's end (the halves card 40 times over) is.
    cam.glide = Camera::Glide{{-4, -2}, 40};
    for (int i = 0; t.renderer->cached_tiles() < 4 && i < 6000; ++i) {
        SDL_Delay(5);
        t.draw(*game);
    }
    EXPECT_GE(t.renderer->cached_tiles(), 4u);
    EXPECT_LE(t.renderer->cached_tiles(), 12u);
    // Landed: drawn from those tiles, nothing made on this thread.
    const auto made = t.renderer->rasterisations();
    game->scene().find("Camera")->set_local_position({-4, -2, 0});
    cam.zoom = 40;
    cam.glide.reset();
    SDL_Surface* s = t.draw(*game);
    EXPECT_EQ(t.renderer->rasterisations(), made);
    EXPECT_TRUE(colour_at(s, 600, 360, yellow));
    EXPECT_TRUE(colour_at(s, 680, 360, magenta));
}

TEST(Renderer, MissingArtIsLoggedOnceAndSkipped) {
    auto game = shot_scene();
    Target t(*game);
    game->scene().find("Red")->sprite()->asset = "Test/Nope";
    game->scene().find("Tinted")->sprite()->asset = "../../../etc/passwd";
    for (int i = 0; i < 3; ++i) t.draw(*game);
    int mentions = 0;
    for (const auto& e : game->log().entries()) mentions += e.text.find("Test/Nope") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_TRUE(colour_at(t.draw(*game), px(-3) - 40, py(0), background));
}

}  // namespace
}  // namespace tinsel

namespace tinsel {
namespace {

// A sprite drawn tens of thousands of pixels across (size 300 units is 33,750 px here) is cut
// to the frame before SDL sees it: the software renderer would otherwise allocate a surface
// the size of the whole picture (gigabytes). The part shown is the part that would show.
TEST(Renderer, APictureFarLargerThanTheFrameDrawsOnlyItsVisiblePartInPlace) {
    auto game = shot_scene();
    Target t(*game);
    SceneObject& plain = *game->scene().find("Plain");
    plain.sprite()->size = {300, 150};
    const int cx = px(-4), cy = py(-2);
    struct Case {
        double rotation;
        bool mirror;
        Rgb left, right, below, above;  // 30 px from the picture's centre
    };
    const Case cases[] = {
        {0, false, yellow, magenta, {}, {}},
        {0, true, magenta, yellow, {}, {}},
        {90, false, {}, {}, yellow, magenta},
        {90, true, {}, {}, magenta, yellow},
    };
    for (const Case& c : cases) {
        plain.set_local_rotation({0, 0, c.rotation});
        plain.sprite()->mirror_x = c.mirror;
        SDL_Surface* s = t.draw(*game);
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << (c.mirror ? " mirrored" : ""));
        if (c.rotation == 0) {
            EXPECT_TRUE(colour_at(s, cx - 30, cy, c.left));
            EXPECT_TRUE(colour_at(s, cx + 30, cy, c.right));
            EXPECT_TRUE(colour_at(s, 5, cy, c.left));  // the picture fills the frame
            EXPECT_TRUE(colour_at(s, 1275, cy, c.right));
        } else {
            EXPECT_TRUE(colour_at(s, cx, cy + 30, c.below));
            EXPECT_TRUE(colour_at(s, cx, cy - 30, c.above));
        }
    }
    // At an angle no axis lines up: the halves still meet at the picture's centre.
    plain.set_local_rotation({0, 0, 45});
    plain.sprite()->mirror_x = false;
    SDL_Surface* s = t.draw(*game);
    const Rgb a = pixel(s, cx - 30, cy), b = pixel(s, cx + 30, cy);
    EXPECT_TRUE(near(a, yellow) || near(a, magenta));
    EXPECT_TRUE(near(b, yellow) || near(b, magenta));
    EXPECT_FALSE(near(a, b));
    EXPECT_EQ(game->log().error_count(), 0);
}

}  // namespace
}  // namespace tinsel
