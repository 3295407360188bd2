// The demo's kitchen picker on real kitchen scenes, with customers seated and plates and fryers
// filled by hand: what it taps first for what the counter shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kitchen_game.h"
#include "platform/driver/demo.h"

namespace {

// One kitchen state and what the picker must answer to it. An empty `first` demands an empty list
// of taps, while an empty `never` only means that nothing is ruled out.
struct Case {
    const char* what;
    const char* scene;
    const char* art;
    std::function<void(KitchenGame&)> set_up;
    const char* first;   ///< what it taps first ("" nothing at all)
    const char* never;   ///< what it must not tap at all
};

// The picker the scene's table uses.
std::vector<std::string> picks(KitchenGame& g, const std::string& scene) {
    // Takes the first Pick rule found for the scene and returns its answer straight away. The rule
    // is called on a view of the scene as it stands, outside the demo's own run, so none of the
    // names it returns is pressed here.
    for (const tinsel::DemoTable& t : tinsel::demo_tables())
        if (t.scene == scene)
            for (const tinsel::DemoRule& r : t.rules)
                if (r.act == tinsel::DemoRule::Act::Pick) return r.pick(tinsel::SceneView(g.game->scene()));
    // ADD_FAILURE lets the test run on, so an empty list still has to be returned. A case that
    // expects no taps would accept that list, and only this recorded failure shows that the picker
    // was missing.
    ADD_FAILURE() << "no picker for " << scene;
    return {};
}

// Customer 1 at the counter showing `dishes`, its other slots done.
void order(KitchenGame& g, std::initializer_list<const char*> dishes) {
    g.seat(1, dishes);
    // Starts at the slot after the last dish: with two dishes only slot 3 is marked done, with one
    // dish slots 2 and 3. Otherwise those slots would keep whatever picture the scene gave them.
    for (int s = static_cast<int>(dishes.size()) + 1; s <= 3; ++s)
        tinsel::set_sprite_asset(g.obj("C1_Order" + std::to_string(s)), "Kitchen/order_complete");
}

// Puts a piece on grill n by hand. `look` is a full asset path, unlike the names given to
// `on_plate`, which adds the kitchen's art folder itself. Scale decides what shows: a running
// timer gets a small non-zero scale, a stopped one gets zero.
void fryer(KitchenGame& g, int n, const std::string& look, bool timer) {
    tinsel::SceneObject& grill = g.obj("Grill" + std::to_string(n));
    tinsel::set_sprite_asset(grill, look);
    grill.set_local_scale({1, 1, 1});
    g.obj("Timer" + std::to_string(n)).set_local_scale(timer ? tinsel::Vec3{0.05, 0.05, 0.05} : tinsel::Vec3{});
}

}  // namespace

TEST(KitchenDemo, TapsWhatTheCounterCallsFor) {
    const Case cases[] = {
        {"a dish that is wanted is served", "FishKitchen", "Kitchen/Fish/",
         [](KitchenGame& g) {
             order(g, {"stc", "fhc"});
             g.on_plate(2, "fhc");
         },
         "Plate2", ""},
        {"a dish is dressed towards its order", "FishKitchen", "Kitchen/Fish/",
         [](KitchenGame& g) {
             order(g, {"fhcg"});
             g.on_plate(1, "fhc");
         },
         "SpinachButton", "Bin"},
        {"a dish on its way to a customer is neither served again nor dressed", "FishKitchen", "Kitchen/Fish/",
         [](KitchenGame& g) {
             order(g, {"fhc"});
             g.on_plate(1, "fhc");
             // `on_plate` changes only the picture and the scale, so the item is moved by hand;
             // being away from its plate is all that tells it from the servable dish in the first
             // case.
             g.obj("Plate1_Item").set_local_position({3, 4, 0});
         },
         "", "ChilliButton"},
        // Chilli lands on the first plate that takes it: the fish nobody wants goes first.
        {"a dish nobody wants in the way goes into the bin", "FishKitchen", "Kitchen/Fish/",
         [](KitchenGame& g) {
             order(g, {"stc"});
             g.on_plate(1, "fh");
             g.on_plate(2, "st");
         },
         "Bin", "ChilliButton"},
        {"the open bin takes that dish and nothing else", "FishKitchen", "Kitchen/Fish/",
         [](KitchenGame& g) {
             order(g, {"stc"});
             g.on_plate(1, "fh");
             g.on_plate(2, "st");
             // A hidden button picture stands for the open bin. The counter is otherwise the same
             // as in the case before, so this line alone turns the expected tap from Bin to
             // Plate1.
             g.obj("BinBtn").sprite()->enabled = false;
         },
         "Plate1", "Plate2"},
        {"a full bowl of soup is served, and no more is started", "FishKitchen", "Kitchen/Fish/",
         [](KitchenGame& g) {
             order(g, {"soup"});
             g.obj("Soup1_Bowl").set_local_scale({1, 1, 1});
             // A full bowl needs both changes: the soup is shown and the empty bowl it replaces is
             // hidden.
             g.obj("Soup1").sprite()->enabled = false;
         },
         "Soup1", "SoupButton"},
        {"a pizza stays in the oven while its timer runs", "PizzaKitchen", "Kitchen/Pizza/",
         [](KitchenGame& g) {
             order(g, {"pz"});
             fryer(g, 1, "Kitchen/Pizza/PizzaTray", true);
         },
         "", "Grill1"},
        {"a baked pizza comes out", "PizzaKitchen", "Kitchen/Pizza/",
         [](KitchenGame& g) {
             order(g, {"pz"});
             fryer(g, 1, "Kitchen/Pizza/PizzaBaked", false);
         },
         "Grill1", ""},
        {"a bun with no patty yet takes the grilled one", "Burger", "Kitchen/Burger/",
         [](KitchenGame& g) {
             order(g, {"bbt"});
             g.on_plate(1, "burger_icon", 1);
             fryer(g, 1, "Kitchen/Burger/meat-cooked", false);
         },
         "Grill1", ""},
        {"a hot dog gets the sauce its order shows", "Burger", "Kitchen/Burger/",
         [](KitchenGame& g) {
             order(g, {"ht-red"});
             g.on_plate(1, "ht-meat");
         },
         "KetchupButton", "MustardButton"},
        {"an order nobody has started begins on an empty plate", "Burger", "Kitchen/Burger/",
         [](KitchenGame& g) { order(g, {"ht-yellow"}); },
         "HotdogBunButton", "BunButton"},
    };
    // Each case gets a newly loaded kitchen, so no plate or order carries over. No frame runs
    // between `set_up` and `picks`, so the picker sees the counter just as it was arranged.
    for (const Case& c : cases) {
        KitchenGame g(c.scene, c.art);
        c.set_up(g);
        const auto taps = picks(g, c.scene);
        std::string all;
        for (const auto& t : taps) all += t + " ";
        if (*c.first) {
            // Has to be an ASSERT, since `front()` on an empty vector is undefined. It also ends
            // the test, leaving the later cases unrun.
            ASSERT_FALSE(taps.empty()) << c.what;
            EXPECT_EQ(taps.front(), c.first) << c.what << ": " << all;
        } else {
            EXPECT_TRUE(taps.empty()) << c.what << ": " << all;
        }
        if (*c.never) {
            // Searches the whole list, not just its front, because a forbidden tap further down
            // would still be one the picker offers.
            EXPECT_EQ(std::count(taps.begin(), taps.end(), c.never), 0) << c.what << ": " << all;
        }
    }
}
