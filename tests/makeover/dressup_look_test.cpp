// The look chosen at the makeup table must stay in sight in the dress-up whatever the child
// puts on: checked on the drawn pixels, not on sprite names or orders.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "makeover_fixture.h"
#include "platform/sdl/renderer.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {
constexpr int dressup = 6;

// The nine layers that expect_look_in_sight lifts and measures, one for each name full_look
// records. A layer missing here would be neither lifted nor measured, so a new makeup kind needs
// an entry in both places.
const char* const look_layers[] = {"Character_Blushon", "Character_EyeBrow", "Character_EyeLash",
                                   "Character_Lens",    "Character_EyeShadow", "Character_Lips",
                                   "Character_Sticker", "Character_Earings",  "Character_Necklace"};

// Passed as the fixture's setup, so it runs before the scene loads and the figure wears the whole
// look from the first check. Each key joins a container's name to an item's, as Hair_Container and
// curly give Hair_Containercurly.
void full_look(Game& g) {
    auto& look = Christmas_GameManager::Instance();
    look.blushon_name = "blush-on-rose";
    look.eyebrow_name = "eye-brow-black";
    look.eyelash_name = "eye-lashes-long";
    look.lens_name = "eye-lens-green";
    look.eyeshade_name = "Eye-Shadow-purple";
    look.lips_name = "lips-glitter-ruby";
    look.sticker_name = "sticker-heart";
    look.earing_name = "earing-snowflake";
    look.necklace_name = "necklace-star";
    // The locked pieces too, so every piece can be tried on.
    for (const char* key : {"Dress_Containerpurple", "Hair_Containercurly", "Scarf_Containersnow",
                            "Shoes_Containergold", "Cap_Containerantlers"})
        g.settings().set_int(key, 1);
}

/// A software frame of the head and neck, drawn by the game's own renderer.
struct HeadShot {
    static constexpr int w = 640, h = 360;
    // One 32-bit word per pixel, with blue, green and red in the low three bytes that differing()
    // shifts out. The surface must stay declared before sdl, which is built from it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Renderer> renderer;
    explicit HeadShot(Game& g) : renderer(std::make_unique<Renderer>(sdl, g.content(), g.log(), 5)) {}
    // The Renderer uses sdl, so it goes first; left to its unique_ptr it would be destroyed after
    // this body, when sdl is already gone.
    ~HeadShot() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> draw(Game& g) {
        renderer->draw(g, w, h);
        // SDL may still hold draw commands in a batch; they must reach the surface before its
        // pixels are read.
        SDL_RenderFlush(sdl);
        const auto* p = static_cast<const Uint32*>(surface->pixels);
        return {p, p + static_cast<std::size_t>(w) * h};
    }
};

// Counts the pixels where at least one colour channel differs by more than 24, so slight shading
// changes are ignored. Green 0x20 against 0x3C differs by 28 and counts; against 0x38 it differs
// by 24 and does not. b must be at least as long as a.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
        n += most > 24;
    }
    return n;
}

struct Wardrobe {
    MakeoverFixture& f;

    /// Opens the kind's panel and taps the piece once a press there would reach it.
    void wear(const std::string& kind, const std::string& piece) {
        f.tap(kind + "_Button");
        SceneObject& button = f.obj(kind + "_Scroll/" + kind + "_Container/" + piece);
        // The list scrolls by itself after opening, so the piece may be out of view at first. The
        // wait ends after 240 frames, 4 seconds, at the latest; the tap then goes ahead and the
        // assertions below report a piece that was not worn.
        for (int i = 0; i < 240 && f.game.input().target_at(f.game.scene(), f.screen_of(button)).get() != &button; ++i)
            f.frames(1);
        f.tap(kind + "_Scroll/" + kind + "_Container/" + piece);
        f.wait(0.4);
        SceneObject& holder = f.obj("Character/" + kind + "_Container");
        ASSERT_GT(holder.child_count(), 0u) << kind << " " << piece << " was not worn";
        std::string stem = kind == "Dress" ? "dress-" : kind == "Hair" ? "hair-" : kind == "Scarf" ? "scarf-"
                           : kind == "Cap" ? "cap-" : "shoes-";
        // The newest piece is the last child; kind Cap with piece santa must show the sprite
        // cap-santa.
        ASSERT_EQ(holder.child(holder.child_count() - 1)->sprite()->sprite_name(), stem + piece);
    }

    /// Every look layer shows as much of itself as it does with the whole look lifted over
    /// everything else (the look's own layers keep their order: lashes lie over the shadow).
    void expect_look_in_sight(const std::string& outfit) {
        SCOPED_TRACE(outfit);
        SceneObject& canvas = f.obj("Canvas");
        canvas.set_active(false);  // the panels are not part of the look
        SceneObject& cam = *f.game.scene().camera_object();
        Vec3 at = cam.local_position();
        double zoom = cam.camera()->zoom;
        cam.set_local_position({0, 2.0, -10});
        cam.camera()->zoom = 3.0;
        HeadShot shot(f.game);
        // Moves the whole look by one amount, so the layers keep their order among themselves and
        // lift(-1000) exactly undoes lift(1000).
        auto lift = [&](int by) {
            for (const char* name : look_layers) f.obj(name).sprite()->order += by;
        };
        for (const char* name : look_layers) {
            Sprite& sp = *f.obj(name).sprite();
            ASSERT_TRUE(f.obj(name).active_in_hierarchy() && sp.enabled) << name << " is not worn";
            // Draws the figure with and without this one layer; the pixels that change are those
            // where it shows. No frame is ticked between the two draws, so nothing else can move.
            auto seen_of = [&] {
                const std::vector<Uint32> with = shot.draw(f.game);
                sp.enabled = false;
                const std::vector<Uint32> without = shot.draw(f.game);
                sp.enabled = true;
                return differing(with, without);
            };
            const int seen = seen_of();
            lift(1000);
            const int whole = seen_of();
            lift(-1000);
            // Without this, a layer that draws nothing would pass the next check as 0 >= 0.
            EXPECT_GT(whole, 20) << name << " is not drawn at all";
            // Up to 3 percent may be covered: of 200 pixels, at least 194 must show.
            EXPECT_GE(seen, whole * 97 / 100) << name << ": " << whole - seen << " of its " << whole
                                              << " pixels are covered";
        }
        cam.set_local_position(at);
        cam.camera()->zoom = zoom;
        canvas.set_active(true);
    }
};
}  // namespace

TEST(DressupLook, EveryMakeupItemStaysInSightWithEveryHairCapDressAndScarf) {
    MakeoverFixture f(dressup, full_look);
    Wardrobe w{f};
    w.expect_look_in_sight("as the scene has the figure");
    for (const char* dress : {"red", "blue", "green", "gold", "purple"}) {
        w.wear("Dress", dress);
        w.expect_look_in_sight(std::string("dress ") + dress);
    }
    const char* hairs[] = {"long", "bun", "bob", "curly"};
    for (const char* hair : hairs) {
        w.wear("Hair", hair);
        w.expect_look_in_sight(std::string("hair ") + hair);
    }
    const char* dresses[] = {"red", "blue", "green", "gold", "purple"};
    const char* scarves[] = {"red", "stripe", "green", "snow"};
    int i = 0;
    for (const char* cap : {"santa", "beanie", "crown", "antlers"}) {
        w.wear("Cap", cap);
        for (const char* hair : hairs) {
            w.wear("Hair", hair);
            // i runs from 0 to 15 over the cap and hair pairs, varying dress and scarf without
            // trying each combination. Beanie with bob is i = 6: 6 % 5 = 1 picks the blue dress
            // and 6 % 4 = 2 the green scarf.
            w.wear("Dress", dresses[i % 5]);
            w.wear("Scarf", scarves[i % 4]);
            ++i;
            w.expect_look_in_sight(std::string("cap ") + cap + ", hair " + hair + ", dress " + dresses[(i - 1) % 5] +
                                   ", scarf " + scarves[(i - 1) % 4]);
        }
    }
    EXPECT_EQ(f.errors(), 0);
}
