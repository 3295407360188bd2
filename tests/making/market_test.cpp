/*
 * Plays the market scene in a full Game, fed with simulated finger presses and advanced in steps
 * of 1/60 s. enter() builds a new game with one cosmetic chosen and finds the scene's script;
 * tap() and wait() then move things along, and the tests compare scene objects and the script's
 * counters with expected values. game and script are null until enter() has run, so a test calls
 * it first. The kit_cases table holds what differs between the cosmetics, and several tests loop
 * over it with a new game for each row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "making/GetName1.h"
#include "making/HM_Makeup_Market_Script.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {

// rack and list are scene paths, handler is the click handler the rack's buttons must name. needed
// is both the number of list entries and the number of rack items that match one; decoys are not
// in it.
struct KitCase {
    std::string making_name, rack, list, handler;
    int needed;
};

const std::vector<KitCase> kit_cases = {
    {"blushon", "Blushon_Rack", "Blushon_Required", "blushon_things_btn", 7},
    {"lipstick", "Lipstick_Rack", "Lipstick_Required", "lipstick_things_btn", 5},
    {"eyeshade", "EyeShade_Rack", "EyeShade_Required", "eyeshade_things_btn", 7},
    {"mascara", "Mascara_Rack", "Mascara_Required", "mascara_things_btn", 6},
    {"nails", "Nails_Rack", "Nails_Required", "nails_things_btn", 5},
};

// The real market scene, entered with `making_name` already chosen (as scene 10 does).
class Market : public ::testing::Test {
protected:
    // References taken from obj() belong to the game this call destroys, so they must be fetched
    // again after a second enter(). The ASSERT macros need a void function, and a failed one ends
    // enter() itself, not the test that called it.
    void enter(const std::string& making_name) {
        GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content";
        c.fresh = true;
        c.quiet = true;
        c.strict = true;
        c.seed = 7;
        c.seeded = true;
        // Destroys the previous game before the next is constructed; assigning alone would build
        // the new one while the old one was still alive.
        game.reset();
        game = std::make_unique<Game>(c, std::make_unique<RecordingAdService>());
        game->input().set_viewport(1280, 720);
        Christmas_GameManager::Instance().making_name = making_name;
        game->scenes().load(11);
        // The checks below need this tick, so scene time is already one frame on when a test
        // starts its own waits.
        frames(1);
        ASSERT_EQ(game->scenes().current_index(), 11);
        script = game->scene().find_behaviour<HM_Makeup_Market_Script>();
        ASSERT_NE(script, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->tick(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 0.25 s gives 15.5, cut to 15 frames.
    void wait(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Throws on an unknown path, which gtest reports as a failure of the test, so callers can use
    // the reference without a null check.
    SceneObject& obj(const std::string& path) {
        SceneObject* o = game->scene().find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Press and release on the hit box centre, one frame each, as a finger does.
    void tap(const std::string& path) {
        // Input is given in screen coordinates, so the world position is converted with the
        // viewport set in enter(). A tap costs two frames, about 0.033 s, which counts in the
        // tests that race a delay.
        Vec2 p = game->input().world_to_screen(obj(path).hitbox_rect().centre(), game->scene());
        game->input().push(Input::Kind::Down, p);
        frames(1);
        game->input().push(Input::Kind::Up, p);
        frames(1);
    }
    std::uint32_t particle_starts(const std::string& name) { return obj(name).particles()->serial; }

    std::unique_ptr<Game> game;
    // Not owned: it points into the scene held by game and is replaced by the next enter().
    HM_Makeup_Market_Script* script = nullptr;
};

// An item is tied to its list entry by sprite name: an item showing "X" is listed when some entry
// shows "X_1". Items without such an entry are the decoys.
TEST_F(Market, EveryKitIsStockedWithItsListedItemsAndDecoysOnly) {
    for (const KitCase& k : kit_cases) {
        SCOPED_TRACE(k.making_name);
        enter(k.making_name);
        SceneObject& rack = obj(k.rack);
        SceneObject& list = obj(k.list);
        EXPECT_EQ(static_cast<int>(list.child_count()), k.needed);
        std::set<std::string> entries;
        for (std::size_t i = 0; i < list.child_count(); ++i) {
            SceneObject& e = *list.child(i);
            entries.insert(e.sprite()->sprite_name());
            // Entries begin at zero size because the intro grows them later; their first child
            // must be inactive before anything is bought.
            EXPECT_EQ(e.local_scale().x, 0) << e.name();
            ASSERT_GT(e.child_count(), 0u);
            EXPECT_FALSE(e.child(0)->active_self()) << e.name();
        }
        int listed = 0, decoys = 0;
        for (std::size_t i = 0; i < rack.child_count(); ++i) {
            SceneObject& item = *rack.child(i);
            ASSERT_TRUE(item.button() && item.hitbox() && item.get<GetName1>()) << item.name();
            ASSERT_EQ(item.button()->on_click.size(), 1u);
            EXPECT_EQ(item.button()->on_click[0].handler, k.handler) << item.name();
            if (entries.count(item.sprite()->sprite_name() + "_1")) ++listed;
            else ++decoys;
        }
        // Rack items are counted, not distinct names, so a second item with a listed sprite would
        // push this above needed.
        EXPECT_EQ(listed, k.needed);
        EXPECT_GE(decoys, 1);
        // Only this kit's shelf is out, its buttons enabled.
        for (const KitCase& other : kit_cases)
            EXPECT_EQ(obj(other.rack).active_self(), other.rack == k.rack) << other.rack;
        EXPECT_TRUE(rack.child(0)->button()->enabled);
    }
}

// The waits add up from the start: cart in place at 0.8 s, picture down at 1.2 s, picture gone by
// 3.3 s, first entry full at 3.55 s and all six by 4.75 s.
TEST_F(Market, IntroBringsCartPictureThenListEntriesOneByOne) {
    enter("mascara");
    SceneObject& picture = obj("Mascara");
    EXPECT_FALSE(picture.active_self());
    EXPECT_GT(picture.local_position().y, 3.2);  // waiting above the screen
    EXPECT_TRUE(obj("Bg_Sound").sound()->is_playing());
    wait(0.8);
    EXPECT_NEAR(obj("Cart").local_position().x, -2.3, 1e-6);
    EXPECT_NEAR(obj("Cart").local_position().y, -1.88, 1e-6);
    EXPECT_TRUE(picture.active_self());
    wait(0.4);
    EXPECT_NEAR(picture.local_position().y, 0, 1e-6);
    wait(2.1);  // 3.3 s: the picture has left upwards, the first entry is growing
    EXPECT_NEAR(picture.local_position().y, 5.3, 1e-6);
    SceneObject& list = obj("Mascara_Required");
    EXPECT_EQ(list.child(1)->local_scale().x, 0);
    wait(0.25);
    EXPECT_NEAR(list.child(0)->local_scale().x, 1, 1e-6);
    // With the first entry full, the second has begun and the third has not, which pins the
    // one-after-another order.
    EXPECT_GT(list.child(1)->local_scale().x, 0);
    EXPECT_EQ(list.child(2)->local_scale().x, 0);
    wait(1.2);
    for (std::size_t i = 0; i < list.child_count(); ++i) EXPECT_NEAR(list.child(i)->local_scale().x, 1, 1e-6);
}

TEST_F(Market, ListedItemFliesIntoCartAndTicksItsEntryWhileDecoyStays) {
    enter("nails");
    wait(4);
    SceneObject& sock = obj("Nails_Rack/Sock");
    Vec3 sock_at = sock.local_position();
    // Copies, since sock is a live reference that the shake is about to turn.
    const Vec3 sock_turn = sock.local_rotation();
    // A decoy says no: a shake (tapped again mid-shake) and the soft sound, then exactly as it was.
    tap("Nails_Rack/Sock");
    EXPECT_TRUE(sock.button()->locked);
    ASSERT_NE(game->scene().find("No_Sound"), nullptr);
    EXPECT_TRUE(obj("No_Sound").sound()->is_playing());
    frames(3);
    EXPECT_NE(sock.local_rotation(), sock_turn);
    tap("Nails_Rack/Sock");
    wait(0.8);
    // Exact equality: the second tap came while the sock was turned, so a shake that took its
    // resting angle at that moment would leave it crooked.
    EXPECT_EQ(sock.local_rotation(), sock_turn);
    // One start for each of the two taps, the one during the shake included.
    EXPECT_EQ(obj("No_Sound").sound()->serial, 2u);
    EXPECT_EQ(script->nails, 0);
    EXPECT_EQ(sock.local_position().x, sock_at.x);
    EXPECT_TRUE(sock.button()->enabled);
    EXPECT_EQ(particle_starts("Complete_Particle"), 0u);
    EXPECT_FALSE(obj("Nails_Rack/Water_Bottle").button()->locked) << "listed items are never locked";

    SceneObject& water = obj("Nails_Rack/Water_Bottle");
    tap("Nails_Rack/Water_Bottle");
    EXPECT_EQ(GetName1::clickedCardName.get(), &water);
    // The press is noted at once, but the purchase is counted after a delay of 0.1 s, hence this
    // wait before the counter is read.
    wait(0.1);
    EXPECT_EQ(script->nails, 1);
    EXPECT_FALSE(water.button()->enabled);
    EXPECT_EQ(water.sprite()->order, 12);
    wait(0.6);
    EXPECT_NEAR(water.local_position().y, -1.64, 1e-6);
    // The landing x is drawn from a range, so its bounds are checked here, while y is fixed.
    EXPECT_GE(water.local_position().x, -2.87);
    EXPECT_LE(water.local_position().x, -1.49);
    EXPECT_TRUE(obj("Nails_Required/Water_Bottle_1/Tick").active_self());
    EXPECT_FALSE(obj("Nails_Required/Color_Bottles_1/Tick").active_self());
    EXPECT_EQ(particle_starts("Complete_Particle"), 1u);

    // Bought: later taps do nothing.
    tap("Nails_Rack/Water_Bottle");
    wait(0.8);
    EXPECT_EQ(script->nails, 1);
}

// Two taps take four frames, about 0.067 s, so the second lands before the first purchase has gone
// through. A purchase that looked up the shared GetName1::clickedCardName only after its wait
// could pick up the later press.
TEST_F(Market, EachPressBuysItsOwnItemEvenWithinTheWait) {
    enter("lipstick");
    wait(4);
    // Listed then decoy, both inside the 0.1 s wait of the first purchase.
    tap("Lipstick_Rack/Glycerine");
    tap("Lipstick_Rack/Apple");
    wait(0.8);
    EXPECT_EQ(script->lipstick, 1);
    EXPECT_TRUE(obj("Lipstick_Required/Glycerine_1/Tick").active_self());
    EXPECT_FALSE(obj("Lipstick_Rack/Glycerine").button()->enabled);
    EXPECT_TRUE(obj("Lipstick_Rack/Apple").button()->enabled);

    // A double tap on one item buys it once.
    tap("Lipstick_Rack/Boot");
    tap("Lipstick_Rack/Oil_Bottle");
    tap("Lipstick_Rack/Oil_Bottle");
    wait(0.8);
    // Up by one from the earlier 1: Boot is a decoy and adds nothing, and the two taps on
    // Oil_Bottle count once.
    EXPECT_EQ(script->lipstick, 2);
}

// script->posX holds a single value, overwritten by the second draw. An item in flight that kept
// reading it would end up at the other's place, and the two x values would be equal.
TEST_F(Market, ItemsBoughtCloseTogetherLandWhereEachWasSent) {
    enter("eyeshade");
    wait(4);
    tap("EyeShade_Rack/Powder");
    wait(0.15);  // the second draw happens while the first item is still in the air
    tap("EyeShade_Rack/Makeup_Brush");
    wait(1);
    double a = obj("EyeShade_Rack/Powder").local_position().x;
    double b = obj("EyeShade_Rack/Makeup_Brush").local_position().x;
    // The fixed seed in enter() makes the draws the same on every run, so this does not depend on
    // luck.
    EXPECT_NE(a, b);
    EXPECT_NEAR(script->posX, b, 1e-9);
}

TEST_F(Market, CelebrationAndNextButtonComeOnceWhenTheLastListedItemIsBought) {
    for (const KitCase& k : kit_cases) {
        SCOPED_TRACE(k.making_name);
        enter(k.making_name);
        wait(4);
        SceneObject& rack = obj(k.rack);
        std::set<std::string> entries;
        for (std::size_t i = 0; i < obj(k.list).child_count(); ++i)
            entries.insert(obj(k.list).child(i)->sprite()->sprite_name());
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < rack.child_count(); ++i)
            if (entries.count(rack.child(i)->sprite()->sprite_name() + "_1")) listed.push_back(rack.child(i)->name());
        // Buys all but the last listed item, four of five for nails. Written as i + 1 because
        // size() - 1 would wrap round on an empty unsigned count.
        for (std::size_t i = 0; i + 1 < listed.size(); ++i) {
            tap(k.rack + "/" + listed[i]);
            wait(0.3);
        }
        // Gives the last of these purchases time to finish, so a celebration started too early
        // would show in the next check.
        wait(0.5);
        EXPECT_EQ(particle_starts("pp1"), 0u);
        EXPECT_GT(obj("Next_Button").position().y, 3.2);
        tap(k.rack + "/" + listed.back());
        wait(0.5);
        EXPECT_EQ(particle_starts("pp1"), 1u);
        EXPECT_EQ(particle_starts("pp2"), 1u);
        EXPECT_EQ(particle_starts("pp3"), 1u);
        EXPECT_NEAR(obj("Next_Button").local_position().x, -0.98, 1e-6);
        EXPECT_NEAR(obj("Next_Button").local_position().y, 1.32, 1e-6);
        // It covers neither the board nor any ticked entry of the list.
        Rect next = obj("Next_Button").sprite_bounds();
        EXPECT_FALSE(next.overlaps(obj("List_Board").sprite_bounds()));
        for (std::size_t i = 0; i < obj(k.list).child_count(); ++i) {
            SceneObject& entry = *obj(k.list).child(i);
            EXPECT_FALSE(next.overlaps(entry.sprite_bounds())) << entry.name();
            for (std::size_t j = 0; j < entry.child_count(); ++j)
                EXPECT_FALSE(next.overlaps(entry.child(j)->sprite_bounds())) << entry.child(j)->name();
        }
        // Shopping goes on: decoys and bought items can still be tapped, no second celebration.
        for (std::size_t i = 0; i < rack.child_count(); ++i) tap(k.rack + "/" + rack.child(i)->name());
        wait(0.5);
        EXPECT_EQ(particle_starts("pp1"), 1u);
    }
}

// The names are an empty one, a shortened "nails" and a wrongly capitalised "lipstick": the match
// must be exact, case included.
TEST_F(Market, UnknownCosmeticOpensNoShelfAndNextLeadsNowhere) {
    for (std::string name : {"", "nail", "Lipstick"}) {
        SCOPED_TRACE(name);
        enter(name);
        // Longer than the whole intro, so what has not appeared by now is not merely late.
        wait(6);
        for (const KitCase& k : kit_cases) {
            EXPECT_FALSE(obj(k.rack).active_self());
            EXPECT_EQ(obj(k.list).child(0)->local_scale().x, 0);
        }
        EXPECT_FALSE(obj("Nail_Polish").active_self());
        EXPECT_GT(obj("Next_Button").position().y, 3.2);
        EXPECT_LT(obj("Cart").position().x, -5.69);
        // Called directly, as the button is still above the screen and cannot be tapped.
        script->next_btn();
        wait(0.5);
        EXPECT_EQ(game->scenes().current_index(), 11);
        EXPECT_EQ(Christmas_GameManager::Instance().scene_name, "");
        EXPECT_EQ(game->log().error_count(), 0);
    }
}

TEST_F(Market, NextWritesTheCosmeticAndAsksForTheMakingLoadingScreen) {
    enter("mascara");
    script->next_btn();
    int waited = 0;
    // The limit of 30 frames ends the loop if the name is never written. Checking before each tick
    // shows that no scene is requested ahead of the name.
    while (Christmas_GameManager::Instance().scene_name.empty() && waited < 30) {
        EXPECT_FALSE(game->scenes().has_pending());
        frames(1);
        ++waited;
    }
    EXPECT_EQ(waited, 9);  // 0.15 s
    EXPECT_EQ(Christmas_GameManager::Instance().scene_name, "mascara");
    // No tick lies between the loop and this line, so the request must have been made in the same
    // frame that wrote the name.
    auto request = game->scenes().take_pending();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->index, 9);
}

}  // namespace
