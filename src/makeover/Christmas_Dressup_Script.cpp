/*
 * Runs a dress-up scene in which taps put a dress, hair, scarf, shoes and cap on a character. A
 * table of member pointers describes the five categories, so one routine opens any panel and one
 * applies any item, reached through small handlers that the registration block ties to names. At
 * the start the unlocks are restored and the makeup kept in the shared game state is drawn again.
 * Each item made sets its category's flag, and pieces that replace one of the character's own
 * finish in a timed script. The per-frame update watches the flags and brings in the final buttons
 * once.
 */
#include "makeover/Christmas_Dressup_Script.h"

#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "platform/services/pages.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;
using C = Christmas_Dressup_Script;

// One row per wardrobe category. The member pointers let open_category, apply and settle work on
// any row without a switch. A null base marks a kind the character has no piece of its own for
// (scarf, cap), and that also selects the immediate replacement in apply.
struct C::Category {
    const char* key;
    ObjectRef C::*panel;
    ObjectRef C::*scroll;
    ObjectRef C::*inst;
    std::vector<AssetRef> C::*array;
    std::vector<ObjectRef> C::*ad_array;
    const char* container;  ///< the holder on the character, and the start of the unlock keys
    const char* stem;
    Vec2 rest;
    bool C::*flag;
    const char* base;  ///< the character's own piece of this kind, hidden once one is worn
    int order;         ///< draw order of a worn piece (0: the template's)
};

// clang-format off
const C::Category C::categories[5] = {
    {"dress", &C::dress_panel, &C::dress_scroll, &C::dress_inst, &C::dress_array, &C::dress_ad_array,
     "Dress_Container", "dress-", {0, -0.719}, &C::dress_helper, "Character_Dress", 7},
    {"hair", &C::hair_panel, &C::hair_scroll, &C::hair_inst, &C::hair_array, &C::hair_ad_array,
     "Hair_Container", "hair-", {-0.088, 2.128}, &C::hair_helper, "Character_Hair", 8},
    {"scarf", &C::scarf_panel, &C::scarf_scroll, &C::scarf_inst, &C::scarf_array, &C::scarf_ad_array,
     "Scarf_Container", "scarf-", {0.032, 0.894}, &C::scarf_helper, nullptr, 0},
    {"shoes", &C::shoes_panel, &C::shoes_scroll, &C::shoes_inst, &C::shoes_array, &C::shoes_ad_array,
     "Shoes_Container", "shoes-", {0.392, -2.487}, &C::shoes_helper, "Character_Shoes", 10},
    {"cap", &C::cap_panel, &C::cap_scroll, &C::cap_inst, &C::cap_array, &C::cap_ad_array,
     "Cap_Container", "cap-", {-0.088, 2.181}, &C::cap_helper, nullptr, 0},
};
// clang-format on

namespace {
// The makeup layers, filled from the game state in this order.
struct Look {
    std::vector<AssetRef> C::*array;
    std::string Christmas_GameManager::*state;
    const char* layer;
};
// Each row ties an art list of this script to the game state string naming the chosen sprite and
// to the scene object that shows it; start walks the rows.
const Look looks[] = {
    {&C::blushon_array, &Christmas_GameManager::blushon_name, "Character_Blushon"},
    {&C::eyebrow_array, &Christmas_GameManager::eyebrow_name, "Character_EyeBrow"},
    {&C::eyelash_array, &Christmas_GameManager::eyelash_name, "Character_EyeLash"},
    {&C::lens_array, &Christmas_GameManager::lens_name, "Character_Lens"},
    {&C::eyeshade_array, &Christmas_GameManager::eyeshade_name, "Character_EyeShadow"},
    {&C::lips_array, &Christmas_GameManager::lips_name, "Character_Lips"},
    {&C::sticker_array, &Christmas_GameManager::sticker_name, "Character_Sticker"},
    {&C::earing_array, &Christmas_GameManager::earing_name, "Character_Earings"},
    {&C::necklace_array, &Christmas_GameManager::necklace_name, "Character_Necklace"},
};

// Children destroyed this frame are still listed until the frame ends.
std::size_t live_children(const SceneObject& o) {
    std::size_t n = 0;
    for (auto& c : o.children()) n += c->destroyed() ? 0 : 1;
    return n;
}

// Null when every child is destroyed or there are none, so settle checks the count before
// dereferencing the result.
SceneObject* first_live_child(const SceneObject& o) {
    for (auto& c : o.children())
        if (!c->destroyed()) return c.get();
    return nullptr;
}
}  // namespace

TINSEL_BEHAVIOUR(Christmas_Dressup_Script, t) {
    t.loads({2});
    t.field("camera", &C::camera);
    // Field names are built from the row's key: "dress" registers "dress_panel", "dress_scroll",
    // "dress_inst", "dress_array" and "dress_ad_array". Changing a key therefore renames five
    // fields at once.
    for (const C::Category& c : C::categories) {
        std::string k = c.key;
        t.field(k + "_panel", c.panel);
        t.field(k + "_scroll", c.scroll);
        t.field(k + "_inst", c.inst);
        t.field(k + "_array", c.array);
        t.field(k + "_ad_array", c.ad_array);
    }
    t.field("blushon_array", &C::blushon_array);
    t.field("eyebrow_array", &C::eyebrow_array);
    t.field("eyelash_array", &C::eyelash_array);
    t.field("lens_array", &C::lens_array);
    t.field("eyeshade_array", &C::eyeshade_array);
    t.field("lips_array", &C::lips_array);
    t.field("sticker_array", &C::sticker_array);
    t.field("earing_array", &C::earing_array);
    t.field("necklace_array", &C::necklace_array);
    t.handler("dress_button", &C::dress_button);
    t.handler("hair_button", &C::hair_button);
    t.handler("scarf_button", &C::scarf_button);
    t.handler("shoes_button", &C::shoes_button);
    t.handler("cap_button", &C::cap_button);
    t.handler("dress_panel_work", &C::dress_panel_work);
    t.handler("hair_panel_work", &C::hair_panel_work);
    t.handler("scarf_panel_work", &C::scarf_panel_work);
    t.handler("shoes_panel_work", &C::shoes_panel_work);
    t.handler("cap_panel_work", &C::cap_panel_work);
    t.handler("camera_zoom_in_dress", &C::camera_zoom_in_dress);
    t.handler("camera_zoom_out_dress", &C::camera_zoom_out_dress);
    t.handler("camera_zoom_in_hair", &C::camera_zoom_in_hair);
    t.handler("camera_zoom_out_hair", &C::camera_zoom_out_hair);
    t.handler("camera_zoom_in_scarf", &C::camera_zoom_in_scarf);
    t.handler("camera_zoom_out_scarf", &C::camera_zoom_out_scarf);
    t.handler("camera_zoom_in_shoes", &C::camera_zoom_in_shoes);
    t.handler("camera_zoom_out_shoes", &C::camera_zoom_out_shoes);
    t.handler("camera_zoom_out_wait", &C::camera_zoom_out_wait);
    t.handler("camera_zoom_out", &C::camera_zoom_out);
    t.handler("home", &C::home);
    t.handler("replay", &C::replay);
    t.handler("rate", &C::rate);
    t.handler("more", &C::more);
    t.opens_page("rate", "store");
    t.opens_page("more", "developer");
    needs_makeover_basics(t);
    // clang-format off
    t.needs({"Home", "Replay", "Rate", "More", "Character/Dress_Container", "Character/Hair_Container",
             "Character/Scarf_Container", "Character/Shoes_Container", "Character/Cap_Container",
             "Character_Dress", "Character_Hair", "Character_Shoes", "Character_Blushon", "Character_EyeBrow",
             "Character_EyeLash", "Character_Lens", "Character_EyeShadow", "Character_Lips", "Character_Sticker",
             "Character_Earings", "Character_Necklace"});
    // clang-format on
}

// The numbers here and in the panel_work handlers are positions in categories: 0 dress, 1 hair, 2
// scarf, 3 shoes, 4 cap. Reordering the table means renumbering both groups.
void C::dress_button() { open_category(0); }
void C::hair_button() { open_category(1); }
void C::scarf_button() { open_category(2); }
void C::shoes_button() { open_category(3); }
void C::cap_button() { open_category(4); }
void C::dress_panel_work() { apply(0); }
void C::hair_panel_work() { apply(1); }
void C::scarf_panel_work() { apply(2); }
void C::shoes_panel_work() { apply(3); }
void C::cap_panel_work() { apply(4); }

void C::camera_zoom_in_dress() { focus(camera, {-0.54, 0, -10}, 2.0, true); }
void C::camera_zoom_out_dress() { focus(camera, {-0.54, 0, -10}, 2.0, false); }
void C::camera_zoom_in_hair() { focus(camera, {-0.25, 2.4, -10}, 4.0, true); }
void C::camera_zoom_out_hair() { focus(camera, {-0.25, 2.4, -10}, 4.0, false); }
void C::camera_zoom_in_scarf() { focus(camera, {-0.25, 1.64, -10}, 4.0, true); }
void C::camera_zoom_out_scarf() { focus(camera, {-0.25, 1.64, -10}, 4.0, false); }
// The close-ups frame the figure as drawn (scaled 1.16 in the scene); the shoes' centres the
// feet (at -2.15), not the floor below them.
void C::camera_zoom_in_shoes() { focus(camera, {0.05, -2.15, -10}, 3.8, true); }
void C::camera_zoom_out_shoes() { focus(camera, {0.055, -2.15, -10}, 3.8, false); }
void C::camera_zoom_out_wait() { focus(camera, {0, 0.61, -10}, 1.1, false, true); }

// Takes the panel of each category row, so opening a category and zooming out act on the same
// list.
std::vector<ObjectRef*> C::panels() { return panels_of(*this, categories); }

// Besides moving the camera back to the full figure this closes every panel, which
// camera_zoom_out_wait alone does not do.
void C::camera_zoom_out() {
    camera_zoom_out_wait();
    close_all(panels());
}

SceneObject& C::holder(const Category& c) { return named(std::string("Character/") + c.container); }

void C::start() {
    play_sound_if_silent(named("Bg_Sound"));
    // The container name is passed as the start of the stored unlock keys, so renaming a holder
    // would also lose touch with unlocks already saved.
    for (int i : {0, 1, 3, 2, 4}) restore_unlocks(categories[i].container, this->*categories[i].ad_array);
    // The look chosen at the makeup table; a field that names nothing here leaves the layer be.
    auto& state = Christmas_GameManager::Instance();
    for (const Look& l : looks) {
        const std::string& name = state.*l.state;
        if (name.empty()) continue;
        if (const AssetRef* art = sprite_in(this->*l.array, name)) wear(named(l.layer), art->path);
    }
}

// Moves no camera; the zooms are handlers of their own.
void C::open_category(int index) {
    const Category& c = categories[index];
    button_sound_play();
    open_only(panels(), this->*c.panel, this->*c.scroll);
}

void C::apply(int index) {
    const Category& c = categories[index];
    button_sound_play();
    // The sprite name is the row's stem plus the pressed key: if the key is "3", the dress row
    // looks for "dress-3". Without such a sprite nothing is worn and the flag stays unset, though
    // the click has already sounded.
    const AssetRef* art = sprite_in(this->*c.array, c.stem + pressed_key());
    if (!art) return;
    // The clearing loop has to run before fly_in, or it would destroy the new item along with the
    // old. Destroyed children stay listed until the frame ends, so the loop does not change the
    // list it walks.
    SceneObject& h = holder(c);
    // Scarf and cap change at once; a dress, hair or shoes wait until the new one has landed.
    if (!c.base)
        for (auto& old : h.children()) scene().destroy(*old);
    Vec2 tap = game().input().pointer_screen();
    curScreenPoint = {tap.x, tap.y, 0};
    SceneObject* item = fly_in(this->*c.inst, h, art->path, c.rest);
    if (!item) return;
    Obj_1 = item->handle();
    // Set as soon as the item exists, not when it lands, and not cleared again here. Trying a
    // second item of the same kind changes nothing for update.
    this->*c.flag = true;
    if (!c.base)
        win_sound_play();
    else
        start_script(settle(index, item->handle()));
}

// Only for rows with a base, since named(c.base) is called without a check; apply keeps scarf and
// cap out. The item comes as a handle because it may be destroyed during the wait, for instance by
// a later tap's cleanup.
StepScript C::settle(int index, ObjectHandle item) {
    const Category& c = categories[index];
    co_await wait(0.3);
    // The character's own piece is hidden only now, so she keeps it on while the first replacement
    // is still flying.
    if (Sprite* sp = named(c.base).sprite()) sp->enabled = false;
    if (SceneObject* o = item.get())
        if (Sprite* sp = o->sprite()) sp->order = c.order;
    SceneObject& h = holder(c);
    // Each run removes at most one piece, the oldest. With A worn and B and C tapped in quick
    // succession, the holder lists A, B, C: B's run destroys A, C's run destroys B, and C remains.
    // A first item is alone, so nothing is destroyed. Counting only live children matters when two
    // runs fall in one frame.
    if (live_children(h) > 1) scene().destroy(*first_live_child(h));  // the piece worn before
    win_sound_play();
}

void C::update() {
    // main_helper lets the finale through once. With four flags set this returns every frame; the
    // fifth item made opens it at the next update, even if that item has not settled yet.
    if (main_helper || !(dress_helper && hair_helper && scarf_helper && cap_helper && shoes_helper)) return;
    main_helper = true;
    // The four buttons share the first number, while the second falls by about 1.2 from one to the
    // next (1.16, -0.06, -1.27, -2.46), which spaces them evenly.
    slide("Home", 3.98, 1.16);
    slide("Replay", 3.98, -0.06);
    slide("Rate", 3.98, -1.27);
    slide("More", 3.98, -2.46);
    camera_zoom_out();
    win_sound_play();
    play_particles(named("pp3"));
    play_particles(named("pp2"));
    play_particles(named("pp1"));
}

void C::home() { leave_for("home"); }

void C::replay() { leave_for("selection"); }

void C::rate() {
    button_sound_play();
    // The page name must match the one registered for this handler with opens_page; the same goes
    // for "developer" in more.
    open_page("store");
}

void C::more() {
    button_sound_play();
    open_page("developer");
}
