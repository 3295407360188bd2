// How the demo plays the makeover chain from the hub's nail button: the nail salon's steps in
// their order (clean, shape, clip, pick, paint), then every part of the face at the makeup
// table, then every piece of clothing, and back to the hub by the dress-up's replay button. It
// counts as one game, finished when the dress-up is left that way. The lock badges (videos) and
// the rating and store buttons (grown-ups' pages) are left alone.
#include "platform/driver/demo.h"

using tinsel::DemoRule;
using tinsel::DemoTable;
using tinsel::SceneView;

namespace {

// A category a child works through: its button opens a panel of items; it is done once the
// character wears something from it.
struct Category {
    const char* button;
    const char* items;  ///< the panel's item holder
    const char* worn;   ///< the character's layer, or the holder a worn piece flies into
};

// The first category not yet worn: an item from its open panel, else its button.
template <std::size_t N>
DemoRule work_through(const Category (&categories)[N]) {
    return DemoRule::picker([&categories](const SceneView& v) {
        for (const Category& c : categories) {
            if (!v.sprite(c.worn).empty() || !v.child_sprites(c.worn).empty()) continue;
            std::vector<std::string> taps = v.children(c.items);
            taps.push_back(c.button);
            return taps;
        }
        return std::vector<std::string>{};
    });
}

}  // namespace

TINSEL_DEMO_TABLE(NailSalon) {
    const tinsel::Rect hands{{-3.1, -0.05}, {3.5, 1.6}};  // world units, every nail
    const tinsel::Rect tips{{-3.0, 0.4}, {3.4, 1.7}};     // the ten nail tips
    DemoTable t;
    t.scene = "NailSalon";  // the game is counted when the dress-up is left
    t.avoid = {"Home"};
    // A step's icon brings its tool in; it answers once it has slid into place. The shape and
    // colour icons light again after their choice, so later steps come first.
    t.rules = {
        DemoRule::tap("Next"),
        DemoRule::scrub("Nail_Polish", hands, 0.1),
        DemoRule::scrub("Nail_Remover", tips, 0.15),
        DemoRule::scrub("Nail_Cutter", tips, 0.15),
        DemoRule::scrub("Nail_Cleaner", hands, 0.1),
        DemoRule::tap("*_Button"),  // the open panel's first shape or colour
        DemoRule::tap("Bar5_Icon").then_wait(0.3),
        DemoRule::tap("Bar4_Icon").then_wait(0.3),
        DemoRule::tap("Bar3_Icon").then_wait(0.3),
        DemoRule::tap("Bar2_Icon").then_wait(0.3),
        DemoRule::tap("Nail_Clean_Icon").then_wait(0.3),
    };
    return t;
}

TINSEL_DEMO_TABLE(Makeup) {
    static const Category parts[] = {
        {"Blushon_Button", "Blushon_Container", "Character_Blushon"},
        {"Earing_Button", "Earing_Container", "Earing_Cont"},
        {"Lens_Button", "Lens_Container", "Character_Lens"},
        {"Eyebrow_Button", "EyeBrow_Container", "Character_EyeBrow"},
        {"Eyelash_Button", "EyeLash_Container", "Character_EyeLash"},
        {"Lips_Button", "Lips_Container", "Character_Lips"},
        {"Necklace_Button", "Necklace_Container", "Necklace_Cont"},
        {"Sticker_Button", "Sticker_Container", "Character_Sticker"},
        {"Eyeshade_Button", "EyeShadow_Container", "Character_EyeShadow"},
    };
    DemoTable t;
    t.scene = "Makeup";
    t.settle = 0.7;  // a look at each choice on the face
    t.avoid = {"Home", "Lock"};
    t.rules = {DemoRule::tap("Next"), work_through(parts)};
    return t;
}

TINSEL_DEMO_TABLE(Dressup) {
    static const Category clothes[] = {
        {"Dress_Button", "Canvas/Dress_Panel/Dress_Scroll/Dress_Container", "Character/Dress_Container"},
        {"Hair_Button", "Canvas/Hair_Panel/Hair_Scroll/Hair_Container", "Character/Hair_Container"},
        {"Scarf_Button", "Canvas/Scarf_Panel/Scarf_Scroll/Scarf_Container", "Character/Scarf_Container"},
        {"Shoes_Button", "Canvas/Shoes_Panel/Shoes_Scroll/Shoes_Container", "Character/Shoes_Container"},
        {"Cap_Button", "Canvas/Cap_Panel/Cap_Scroll/Cap_Container", "Character/Cap_Container"},
    };
    DemoTable t;
    t.scene = "Dressup";
    t.game = "makeover";
    t.settle = 0.7;
    t.finish = "Replay";
    t.next = "Christmas_Loading";
    t.avoid = {"Home", "Rate", "More", "Lock"};
    t.rules = {DemoRule::tap("Replay"), work_through(clothes)};
    return t;
}
