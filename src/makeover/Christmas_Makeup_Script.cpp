/*
 * Drives a makeup table in which each of the ten categories is one row of data, read by the field
 * registration, the buttons and the unlocks alike. A category button ends in open_category, which
 * shows that row's panel and sets the sparkles in place; a tap on an item ends in apply, which
 * puts the art on the face, stores its name in the game manager and raises the row's flag. update
 * watches the nine flags and, once they are all up, brings in the way out a single time. The
 * button wrappers and start name rows by number, so the order of the table must not change without
 * them.
 */
#include "makeover/Christmas_Makeup_Script.h"

#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;
using C = Christmas_Makeup_Script;

// The members are reached through pointers to members, so one constant table serves whichever
// instance applies it, as in this->*c.panel. Two rows may point at the same member: both lipstick
// rows share a layer, a state string and a flag, so one replaces the other and either one
// completes the lips.
struct C::Category {
    const char* key;  ///< field stem: key_panel, key_scroll, key_array
    ObjectRef C::*panel;
    ObjectRef C::*scroll;
    std::vector<AssetRef> C::*array;
    std::vector<ObjectRef> C::*ad_array;
    // Written out because it does not always follow from the key: the glitter_lips row registers
    // glitter_ad_array.
    const char* ad_field;
    const char* container;  ///< starts the stored unlock keys
    // Joined with the pressed key to find the art, so a key of "4" in the lips row asks for
    // "lips-4".
    const char* stem;       ///< starts every sprite name of the category
    const char* layer;      ///< the character layer, or the holder of a made item
    bool made;              ///< earrings and necklace: a new item flies in from the tap
    Vec2 rest;              ///< where a made item lands (local to its holder)
    std::string Christmas_GameManager::*state;
    bool C::*flag;
    Vec2 spark1;
    // When false, the second sparkle stays where an earlier category left it. Such rows also have
    // both_sparkles false, so it is not played at the stale place; keep the two in step.
    bool moves_spark2;
    Vec2 spark2;
    bool both_sparkles;  ///< both sides of the face sparkle
};

// clang-format off
const C::Category C::categories[10] = {
    {"blushon", &C::blushon_panel, &C::blushon_scroll, &C::blushon_array, &C::blushon_ad_array, "blushon_ad_array",
     "Blushon_Container", "blush-on-", "Character_Blushon", false, {0, 0},
     &Christmas_GameManager::blushon_name, &C::blushon_helper, {1.31, -0.12}, true, {3.09, -0.11}, true},
    {"earing", &C::earing_panel, &C::earing_scroll, &C::earing_array, &C::earing_ad_array, "earing_ad_array",
     "Earing_Container", "earing-", "Earing_Cont", true, {2.184, -0.331},
     &Christmas_GameManager::earing_name, &C::earing_helper, {0.8, -0.21}, true, {3.6, -0.16}, true},
    {"lens", &C::lens_panel, &C::lens_scroll, &C::lens_array, &C::lens_ad_array, "lens_ad_array",
     "Lens_Container", "eye-lens-", "Character_Lens", false, {0, 0},
     &Christmas_GameManager::lens_name, &C::lens_helper, {1.41, 0.68}, true, {2.92, 0.7}, true},
    {"eyebrow", &C::eyebrow_panel, &C::eyebrow_scroll, &C::eyebrow_array, &C::eyebrow_ad_array, "eyebrow_ad_array",
     "EyeBrow_Container", "eye-brow-", "Character_EyeBrow", false, {0, 0},
     &Christmas_GameManager::eyebrow_name, &C::eyebrow_helper, {1.39, 1.13}, true, {2.87, 1.16}, true},
    {"eyelash", &C::eyelash_panel, &C::eyelash_scroll, &C::eyelash_array, &C::eyelash_ad_array, "eyelash_ad_array",
     "EyeLash_Container", "eye-lashes-", "Character_EyeLash", false, {0, 0},
     &Christmas_GameManager::eyelash_name, &C::eyelash_helper, {1.39, 0.87}, true, {2.87, 0.88}, true},
    {"lips", &C::lips_panel, &C::lips_scroll, &C::lips_array, &C::lips_ad_array, "lips_ad_array",
     "Lips_Container", "lips-", "Character_Lips", false, {0, 0},
     &Christmas_GameManager::lips_name, &C::lips_helper, {2.17, -0.59}, false, {0, 0}, false},
    {"glitter_lips", &C::glitter_lips_panel, &C::glitter_lips_scroll, &C::glitter_lips_array, &C::glitter_ad_array, "glitter_ad_array",
     "Glitter_Lips_Container", "lips-glitter-", "Character_Lips", false, {0, 0},
     &Christmas_GameManager::lips_name, &C::lips_helper, {2.17, -0.59}, false, {0, 0}, false},
    {"necklace", &C::necklace_panel, &C::necklace_scroll, &C::necklace_array, &C::necklace_ad_array, "necklace_ad_array",
     "Necklace_Container", "necklace-", "Necklace_Cont", true, {2.184, -1.333},
     &Christmas_GameManager::necklace_name, &C::necklace_helper, {2.17, -1.87}, false, {0, 0}, false},
    {"sticker", &C::sticker_panel, &C::sticker_scroll, &C::sticker_array, &C::sticker_ad_array, "sticker_ad_array",
     "Sticker_Container", "sticker-", "Character_Sticker", false, {0, 0},
     &Christmas_GameManager::sticker_name, &C::sticker_helper, {2.17, 0.2}, false, {0, 0}, false},
    {"eyeshade", &C::eyeshade_panel, &C::eyeshade_scroll, &C::eyeshade_array, &C::eyeshade_ad_array, "eyeshade_ad_array",
     "EyeShadow_Container", "Eye-Shadow-", "Character_EyeShadow", false, {0, 0},
     &Christmas_GameManager::eyeshade_name, &C::eyeshade_helper, {1.39, 0.87}, true, {2.87, 0.88}, true},
};
// clang-format on

TINSEL_BEHAVIOUR(Christmas_Makeup_Script, t) {
    t.loads({2});
    t.field("camera", &C::camera);
    t.field("earing_inst", &C::earing_inst);
    t.field("necklace_inst", &C::necklace_inst);
    // Field names are built from the key, so the lens row yields lens_panel, lens_scroll and
    // lens_array. Renaming a key therefore renames the fields that scene data has to supply.
    for (const C::Category& c : C::categories) {
        std::string k = c.key;
        t.field(k + "_panel", c.panel);
        t.field(k + "_scroll", c.scroll);
        t.field(k + "_array", c.array);
        t.field(c.ad_field, c.ad_array);
    }
    t.handler("blushon_button", &C::blushon_button);
    t.handler("earing_button", &C::earing_button);
    t.handler("lens_button", &C::lens_button);
    t.handler("eyebrow_button", &C::eyebrow_button);
    t.handler("eyelash_button", &C::eyelash_button);
    t.handler("lips_button", &C::lips_button);
    t.handler("glitter_lips_button", &C::glitter_lips_button);
    t.handler("necklace_button", &C::necklace_button);
    t.handler("sticker_button", &C::sticker_button);
    // Handlers say eyeshadow while the row's key and fields say eyeshade, so one name cannot be
    // derived from the other.
    t.handler("eyeshadow_button", &C::eyeshadow_button);
    t.handler("blushon_panel_work", &C::blushon_panel_work);
    t.handler("earing_panel_work", &C::earing_panel_work);
    t.handler("lens_panel_work", &C::lens_panel_work);
    t.handler("eyebrow_panel_work", &C::eyebrow_panel_work);
    t.handler("eyelash_panel_work", &C::eyelash_panel_work);
    t.handler("lips_panel_work", &C::lips_panel_work);
    t.handler("glitter_lips_panel_work", &C::glitter_lips_panel_work);
    t.handler("necklace_panel_work", &C::necklace_panel_work);
    t.handler("sticker_panel_work", &C::sticker_panel_work);
    t.handler("eyeshadow_panel_work", &C::eyeshadow_panel_work);
    t.handler("camera_zoom_in_blushon", &C::camera_zoom_in_blushon);
    t.handler("camera_zoom_out_blushon", &C::camera_zoom_out_blushon);
    t.handler("camera_zoom_in_earings", &C::camera_zoom_in_earings);
    t.handler("camera_zoom_out_earings", &C::camera_zoom_out_earings);
    t.handler("camera_zoom_in_lens", &C::camera_zoom_in_lens);
    t.handler("camera_zoom_out_lens", &C::camera_zoom_out_lens);
    t.handler("camera_zoom_in_lips", &C::camera_zoom_in_lips);
    t.handler("camera_zoom_out_lips", &C::camera_zoom_out_lips);
    t.handler("camera_zoom_in_necklace", &C::camera_zoom_in_necklace);
    t.handler("camera_zoom_out_necklace", &C::camera_zoom_out_necklace);
    t.handler("camera_zoom_out_wait", &C::camera_zoom_out_wait);
    t.handler("camera_zoom_out", &C::camera_zoom_out);
    t.handler("home_btn", &C::home_btn);
    t.handler("next_btn", &C::next_btn);
    needs_makeover_basics(t);
    // clang-format off
    t.needs({"Star_Particle1", "Star_Particle2", "Home", "Next", "Character_Blushon", "Character_Lens",
             "Character_EyeBrow", "Character_EyeLash", "Character_Lips", "Character_Sticker",
             "Character_EyeShadow", "Earing_Cont", "Necklace_Cont"});
    // clang-format on
}

// Handlers take no argument, so each wrapper carries its row number, from 0 for blushon to 9 for
// eyeshade. A row inserted in the middle of the table shifts every number after it, here, in the
// panel_work wrappers and in start.
void C::blushon_button() { open_category(0); }
void C::earing_button() { open_category(1); }
void C::lens_button() { open_category(2); }
void C::eyebrow_button() { open_category(3); }
void C::eyelash_button() { open_category(4); }
void C::lips_button() { open_category(5); }
void C::glitter_lips_button() { open_category(6); }
void C::necklace_button() { open_category(7); }
void C::sticker_button() { open_category(8); }
void C::eyeshadow_button() { open_category(9); }

// The number must match the button wrapper of the same category. Otherwise a tap would search
// another category's art and raise the wrong flag.
void C::blushon_panel_work() { apply(0); }
void C::earing_panel_work() { apply(1); }
void C::lens_panel_work() { apply(2); }
void C::eyebrow_panel_work() { apply(3); }
void C::eyelash_panel_work() { apply(4); }
void C::lips_panel_work() { apply(5); }
void C::glitter_lips_panel_work() { apply(6); }
void C::necklace_panel_work() { apply(7); }
void C::sticker_panel_work() { apply(8); }
void C::eyeshadow_panel_work() { apply(9); }

// Both halves of a pair hand focus the same point and size and differ only in the flag, so a
// change to one half belongs in the other as well. There are five pairs for ten categories, so
// several categories have to share a view.
void C::camera_zoom_in_blushon() { focus(camera, {1.74, 0.03, -10}, 2.8, true); }
void C::camera_zoom_out_blushon() { focus(camera, {1.74, 0.03, -10}, 2.8, false); }
void C::camera_zoom_in_earings() { focus(camera, {1.7, 0.25, -10}, 2.3, true); }
void C::camera_zoom_out_earings() { focus(camera, {1.7, 0.25, -10}, 2.3, false); }
void C::camera_zoom_in_lens() { focus(camera, {1.8, 0.94, -10}, 3.0, true); }
void C::camera_zoom_out_lens() { focus(camera, {1.8, 0.94, -10}, 3.0, false); }
void C::camera_zoom_in_lips() { focus(camera, {2.05, -0.51, -10}, 4.0, true); }
void C::camera_zoom_out_lips() { focus(camera, {2.05, -0.51, -10}, 4.0, false); }
void C::camera_zoom_in_necklace() { focus(camera, {1.93, -1.47, -10}, 3.0, true); }
void C::camera_zoom_out_necklace() { focus(camera, {1.93, -1.47, -10}, 3.0, false); }
// The full view, centred on the origin. It is the one call here that passes the fifth argument,
// and camera_zoom_out goes through it too.
void C::camera_zoom_out_wait() { focus(camera, {0, 0, -10}, 1.1, false, true); }

// Compares with the key column, so "eyeshade" gives 9 but "eyeshadow" gives -1. Check for -1
// before using the result as an index.
int C::category_index(const std::string& key) {
    for (int i = 0; i < 10; ++i)
        if (key == categories[i].key) return i;
    return -1;
}

std::vector<ObjectRef*> C::panels() { return panels_of(*this, categories); }

// Serves both as a handler and as the last camera move of update, so the finished face is seen
// without a panel over it.
void C::camera_zoom_out() {
    camera_zoom_out_wait();
    close_all(panels());
}

// The list below names each row exactly once; a new category has to be added to it, or its stored
// unlocks are not restored.
void C::start() {
    play_sound_if_silent(named("Bg_Sound"));
    // Unlocks bought in earlier runs, in the order the categories were first laid out.
    for (int i : {0, 1, 3, 2, 9, 5, 6, 7, 8, 4})
        restore_unlocks(categories[i].container, this->*categories[i].ad_array);
}

// The index must lie between 0 and 9, as the table is read without a check. The camera is not
// moved here; the zoom handlers do that separately.
void C::open_category(int index) {
    const Category& c = categories[index];
    button_sound_play();
    open_only(panels(), this->*c.panel, this->*c.scroll);
    // The sparkles are placed on opening and only played in apply, so apply relies on the same
    // category having been opened last.
    named("Star_Particle1").set_local_position({c.spark1.x, c.spark1.y, 0});
    if (c.moves_spark2) named("Star_Particle2").set_local_position({c.spark2.x, c.spark2.y, 0});
}

// Wears the tapped item. Rows with made set get a new object in their holder, while the others
// change the sprite of a layer that already exists. Either way the flag, the stored name and the
// sparkles come last, so an early return leaves the category uncompleted.
void C::apply(int index) {
    const Category& c = categories[index];
    button_sound_play();
    // The stem and the pressed key form the sprite name, looked up only in this row's array.
    // Without a match nothing is worn or recorded, though the button has already sounded.
    const AssetRef* art = sprite_in(this->*c.array, c.stem + pressed_key());
    if (!art) return;
    std::string worn;
    if (c.made) {
        SceneObject& holder = named(c.layer);
        // A made item is an extra object rather than a changed sprite, so the holder is emptied
        // first; otherwise each new necklace would hang over the previous ones.
        for (auto& old : holder.children()) scene().destroy(*old);
        Vec2 tap = game().input().pointer_screen();
        curScreenPoint = {tap.x, tap.y, 0};
        // Only the earing and necklace rows have made set, so whatever is not earing takes the
        // necklace template. A third made row would need its own case here.
        ObjectRef& templ = index == category_index("earing") ? earing_inst : necklace_inst;
        SceneObject* item = fly_in(templ, holder, art->path, c.rest);
        if (!item) return;
        Obj_1 = item->handle();
        // The name the sprite itself reports is preferred; the one taken from the art path stands
        // in when the item has no sprite.
        worn = item->sprite() ? item->sprite()->sprite_name() : sprite_name_of(art->path);
    } else {
        SceneObject& layer = named(c.layer);
        wear(layer, art->path);
        worn = layer.sprite() ? layer.sprite()->sprite_name() : sprite_name_of(art->path);
    }
    this->*c.flag = true;
    // A later pick overwrites the earlier one. As rows 5 and 6 both write lips_name, the last
    // lipstick tapped is the one remembered.
    Christmas_GameManager::Instance().*c.state = worn;
    win_sound_play();
    play_particles(named("Star_Particle1"));
    if (c.both_sparkles) play_particles(named("Star_Particle2"));
}

// Polls the flags instead of being told by apply, so the categories can be done in any order. Nine
// flags cover ten rows because both lipsticks raise lips_helper.
void C::update() {
    if (main_helper) return;
    if (!(blushon_helper && earing_helper && eyebrow_helper && lens_helper && eyeshade_helper &&
          lips_helper && necklace_helper && sticker_helper && eyelash_helper))
        return;
    // Latches the ending. The flags stay up, so without this the sounds, slides and particles
    // would start again on every update. Items can still be changed afterwards.
    main_helper = true;
    slide("Home", 4.13, 0);
    slide("Next", 4.13, 1.04);
    win_sound_play();
    camera_zoom_out();
    play_particles(named("pp3"));
    play_particles(named("pp1"));
    play_particles(named("pp2"));
}

void C::home_btn() { leave_for("home"); }

void C::next_btn() { leave_for("dressup"); }
