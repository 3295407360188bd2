// How the demo plays the spa: raise the curtain, press the lit step button, work each tool it
// brings (sweep the face, step over the pimples, lay the slices on the eyes), and leave by the
// next button once the face is clean.
#include "platform/driver/demo.h"

using tinsel::DemoRule;

TINSEL_DEMO_TABLE(Spa) {
    const tinsel::Rect face{{-1.25, -1.45}, {1.25, 0.8}};  // world units
    tinsel::DemoTable t;
    t.scene = "Spa";
    t.game = "spa";
    t.finish = "Next_Button";
    t.next = "Christmas_Loading";
    t.avoid = {"Home_Button"};
    t.rules = {
        DemoRule::scrub("Soap", face, 0.1),
        DemoRule::scrub("Shower", face, 0.1),
        DemoRule::scrub("Cloth", face, 0.1),
        DemoRule::scrub("*_Stick", face, 0.08),
        DemoRule::rub("Pimple_Remover", "Pimple?", 40),
        DemoRule::rub("Cotton", "Pimple?_Ind", 42),
        DemoRule::drag("Cucumber1", {-0.525, -0.02}),
        DemoRule::drag("Cucumber2", {0.525, -0.02}),
        DemoRule::tap("Up"),
        DemoRule::tap("*_Button*"),
    };
    return t;
}
