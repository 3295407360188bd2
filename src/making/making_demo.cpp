// How the demo plays the making chain: lipstick from the making selection, then each kit in turn
// (the next one's shopping in the market, then the making), to the eyeshadow, whose "next"
// leads back to the game selection. Each making game follows its hints the same way: whatever
// the hint points at goes into the bowl, the spoon stirs, the lid opens, the bowl is carried
// to the jar, and a colour is picked from the bar when it comes.
#include <algorithm>

#include "platform/driver/demo.h"

using tinsel::DemoRule;
using tinsel::DemoTable;

// The chain starts at the lipstick, open from the first run on: no locked kit is needed.
TINSEL_DEMO_TABLE(Making_Selection) {
    DemoTable t;
    t.scene = "Making_Selection";
    t.home = "Home_Button";
    t.avoid = {"Home_Button", "*_Switch"};
    t.rules = {DemoRule::tap("Lipstick_Button")};
    return t;
}

TINSEL_DEMO_TABLE(Market) {
    DemoTable t;
    t.scene = "Market";
    t.home = "Home_Button";
    t.avoid = {"Home_Button"};
    // What the shopping list shows (an item's picture with "_1"), then the way on.
    t.rules = {DemoRule::picker([](const tinsel::SceneView& v) {
                   std::vector<std::string> wanted, taps;
                   for (const auto& list : v.shown_matching("*_Required"))
                       for (const auto& s : v.child_sprites(list)) wanted.push_back(s);
                   for (const auto& name : v.shown_matching("*")) {
                       const std::string pic = v.sprite(name);
                       if (!pic.empty() && std::count(wanted.begin(), wanted.end(), pic + "_1")) taps.push_back(name);
                   }
                   return taps;
               }),
               DemoRule::tap("Next_Button")};
    return t;
}

namespace {

// Inside every game's drop box for the jar (or the oven), and for the ingredients.
const tinsel::Vec2 to_jar{3, -0.5}, to_bowl{0.2, 0};
const tinsel::Rect stir{{-0.1, 0.0}, {1.0, 0.2}};  // where the spoon's hit box sweeps

// What a making game adds to the shared way of playing it.
struct MakingDemo {
    const char* scene;
    const char* game;
    const char* then;  ///< the kit its "next" leads to through the market; "" at the chain's end
    const char* next;  ///< the scene its "next" loads
    std::vector<DemoRule> own;  ///< tried before the shared rules
};

DemoTable making_table(MakingDemo g) {
    DemoTable t;
    t.scene = g.scene;
    t.game = g.game;
    t.then = g.then;
    t.finish = "Next_Button";
    t.next = g.next;
    t.avoid = {"Home_Button"};
    t.rules = {DemoRule::drag("Bowl", to_jar).when_cued("_Ind")};
    for (DemoRule& r : g.own) t.rules.push_back(std::move(r));
    for (DemoRule r : {DemoRule::tap("Cap"), DemoRule::tap("Jar_Cap"),
                       DemoRule::scrub("Spoon", stir, 0.1, 10).when_cued("_Ind"),
                       DemoRule::drag("*", to_bowl).when_cued("_Ind"),
                       // A colour slides its bottle in: watch it come before anything else.
                       DemoRule::tap("*_Button").then_wait(1.5)})
        t.rules.push_back(std::move(r));
    return t;
}

}  // namespace

TINSEL_DEMO_TABLE(Lipstick_Making) { return making_table({"Lipstick_Making", "lipstick", "mascara", "Market", {}}); }

// The second spoon and water jug have no hints of their own name.
TINSEL_DEMO_TABLE(Mascara_Making) {
    return making_table({"Mascara_Making", "mascara", "nails", "Market",
                         {DemoRule::scrub("Spoon2", stir, 0.1, 10), DemoRule::drag("Water_Jug2", to_bowl)}});
}

TINSEL_DEMO_TABLE(Nail_Polish_Making) {
    return making_table({"Nail_Polish_Making", "nails", "blushon", "Market", {}});
}

// The wax melts in the oven: its door opens, closes on the bowl and opens again when lit.
TINSEL_DEMO_TABLE(Blushon_Making) {
    return making_table({"Blushon_Making", "blushon", "eyeshade", "Market", {DemoRule::tap("Oven_Door")}});
}

TINSEL_DEMO_TABLE(EyeShade_Making) {
    return making_table({"EyeShade_Making", "eyeshade", "", "Christmas_Loading", {}});
}
