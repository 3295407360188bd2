// How the demo makes a lipstick: choose it, buy what is on the shelf, then pour each jar and
// bottle into the bowl, stir, open the case and carry the bowl to it.
#include <algorithm>

#include "platform/driver/demo.h"

using tinsel::DemoRule;
using tinsel::DemoTable;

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
    t.rules = {DemoRule::picker([](const tinsel::DemoView& v) {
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

TINSEL_DEMO_TABLE(Lipstick_Making) {
    DemoTable t;
    t.scene = "Lipstick_Making";
    t.game = "lipstick";
    t.finish = "Next_Button";
    t.next = "Market";
    t.avoid = {"Home_Button"};
    const tinsel::Rect bowl{{-0.1, 0.0}, {1.0, 0.2}};  // world units, where the spoon stirs
    t.rules = {
        DemoRule::drag("Bowl", {2.4, -0.5}).when_cued("_Ind"),
        DemoRule::tap("Cap"),
        DemoRule::scrub("Spoon", bowl, 0.1, 10).when_cued("_Ind"),
        DemoRule::drag("Glycerine", {0.2, 0}).when_cued("_Ind"),
        DemoRule::drag("Oil_Bottle", {0.2, 0}).when_cued("_Ind"),
        DemoRule::drag("*_Bottle", {-0.3, 0.2}).when_cued("_Ind"),
        // A colour slides its bottle in: watch it come before anything else.
        DemoRule::tap("*_Button").then_wait(1.5),
    };
    return t;
}

// The chain runs on from one making game into the next; the ones the demo does not play yet
// are left by their home button.
#define TINSEL_DEMO_LEFT_BY_HOME(Scene)           \
    TINSEL_DEMO_TABLE(Scene) {                    \
        DemoTable t;                              \
        t.scene = #Scene;                         \
        t.home = "Home_Button";                   \
        return t;                                 \
    }
TINSEL_DEMO_LEFT_BY_HOME(Mascara_Making)
TINSEL_DEMO_LEFT_BY_HOME(Nail_Polish_Making)
TINSEL_DEMO_LEFT_BY_HOME(Blushon_Making)
TINSEL_DEMO_LEFT_BY_HOME(EyeShade_Making)
