// How the demo passes through the shell: agree on the splash, play from the main menu, and pick
// the games from the hub in turn. The policy, store and rating buttons lead to grown-ups' pages.
#include "platform/driver/demo.h"

using tinsel::DemoRule;
using tinsel::DemoTable;

TINSEL_DEMO_TABLE(Splash) {
    DemoTable t;
    t.scene = "Splash";
    t.avoid = {"Policy_Button"};
    t.rules = {DemoRule::tap("Agree_Button")};
    return t;
}

TINSEL_DEMO_TABLE(Christmas_MainMenu) {
    DemoTable t;
    t.scene = "Christmas_MainMenu";
    t.avoid = {"More_Games", "Privacy_Policy", "Rate_Us", "*_Switch"};
    t.rules = {DemoRule::tap("Play_Button")};
    return t;
}

TINSEL_DEMO_TABLE(Selection) {
    DemoTable t;
    t.scene = "Selection";
    t.avoid = {"Home_Button"};
    t.rules = {DemoRule::choose("Spa_Button", "spa"), DemoRule::choose("Kitchen_Button", "donut"),
               DemoRule::choose("Nail_Button", "makeover"), DemoRule::choose("Making_Button", "lipstick")};
    return t;
}
