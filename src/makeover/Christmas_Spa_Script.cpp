/*
 * Runs the spa as a chain in which each finished treatment lights the button of the next. A button
 * handler slides its tool in, readies the face spots and attaches a Christmas_Spa_Drag, which
 * raises the counters held here. update() compares those counters, or the pimple pictures, with
 * their goals and calls the matching completion, which takes the tool away and opens the next
 * step. Shower and towel come round three times on the same objects, and s tells their handlers
 * which round it is, so it must change before their buttons are lit again.
 */
#include "makeover/Christmas_Spa_Script.h"

#include <algorithm>
#include <string>

#include "makeover/Christmas_Spa_Drag.h"
#include "platform/scene/playback.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Christmas_Spa_Script, t) {
    t.loads({2});
    t.field("percentage", &Christmas_Spa_Script::percentage);
    t.handler("curtain_up_btn", &Christmas_Spa_Script::curtain_up_btn);
    t.handler("soap_btn", &Christmas_Spa_Script::soap_btn);
    t.handler("shower_btn", &Christmas_Spa_Script::shower_btn);
    t.handler("cloth_btn", &Christmas_Spa_Script::cloth_btn);
    t.handler("purple_btn", &Christmas_Spa_Script::purple_btn);
    t.handler("pimple_btn", &Christmas_Spa_Script::pimple_btn);
    t.handler("pimple_cleaner", &Christmas_Spa_Script::pimple_cleaner);
    t.handler("yellow_btn", &Christmas_Spa_Script::yellow_btn);
    t.handler("cucumber_btn", &Christmas_Spa_Script::cucumber_btn);
    t.handler("next_btn1", &Christmas_Spa_Script::next_btn1_click);
    t.handler("next_btn2", &Christmas_Spa_Script::next_btn2_click);
    t.handler("next_btn", &Christmas_Spa_Script::next_btn);
    t.handler("home_btn", &Christmas_Spa_Script::home_btn);
    t.needs({"Soap", "Shower", "Cloth", "Purple_Stick", "Yellow_Stick", "Pimple_Remover", "Cotton",
             "Cucumber1", "Cucumber2", "Up", "Soap_Button", "Shower_Button", "Cloth_Button",
             "Purple_Button", "Pimple_Button", "Cotton_Button", "Yellow_Button", "Cucumber_Button",
             "Next_Button1", "Next_Button2", "Next_Button", "Home_Button", "Purple_Text", "Golden_Text",
             "Curtain", "Hand_Indication", "Face_Dust", "Soap1", "Soap2", "Soap3", "Soap4", "Soap5",
             "Soap6", "Drops", "Purple_Mask1", "Purple_Mask2", "Purple_Mask3", "Purple_Mask4",
             "Purple_Mask5", "Purple_Mask6", "Yellow_Mask1", "Yellow_Mask2", "Yellow_Mask3",
             "Yellow_Mask4", "Yellow_Mask5", "Yellow_Mask6", "Hair1", "Hair2", "Hair3", "Hair4", "Hair5",
             "Pimple1", "Pimple2", "Pimple3", "Pimple4", "Pimple5", "Pimple6", "Pimple1_Ind",
             "Pimple2_Ind", "Pimple3_Ind", "Pimple4_Ind", "Pimple5_Ind", "Pimple6_Ind", "Cucumber1_Ind",
             "Cucumber2_Ind", "Colliders", "Bg_Sound", "Down_Sound", "Up_Sound", "Shower_Sound",
             "Soap_Sound", "Towel_Sound", "Mask_Sound", "Hi_Sound", "Enter", "Win_Sound1", "Win_Sound2",
             "Win_Sound3", "Win_Sound4", "Win_Sound5", "Button1", "Button2", "Button3", "Button4",
             "Button5", "Shower_Particle1", "Shower_Particle2", "pp1", "pp2", "pp3"});
}

namespace {
std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
}  // namespace

// ---- shared routines ------------------------------------------------------------------------

void Christmas_Spa_Script::set_layers(std::string_view prefix, int count, bool active) {
    // Names count from 1, so "Soap" with 6 covers Soap1 to Soap6 and leaves the tool named plain
    // "Soap" alone.
    for (int i = 1; i <= count; ++i) named(numbered(prefix, i)).set_active(active);
}

// The fill is capped at 1, and without a bar image the call does nothing. Completion does not
// depend on the bar, as update() reads the counters.
void Christmas_Spa_Script::add_progress(double step) {
    if (SceneObject* bar = percentage.get())
        if (Image* im = bar->image()) im->fill = std::min(1.0, im->fill + step);
}

void Christmas_Spa_Script::attach_drag(std::string_view name) {
    SceneObject& tool = named(name);
    // A finished treatment took the tool's hit box away; the next one gives it back, sized to
    // the tool's picture, so the towel and the shower can be picked up again.
    if (!tool.hitbox()) {
        HitBox& box = tool.add_hitbox();
        if (const Sprite* sp = tool.sprite()) box.size = sp->size;
    }
    tool.hitbox()->enabled = true;
    // The check keeps a tool from carrying two drags, which would count each spot twice.
    if (!tool.get<Christmas_Spa_Drag>()) tool.add_behaviour<Christmas_Spa_Drag>();
}

// ---- spot groups ----------------------------------------------------------------------------

SceneObject& Christmas_Spa_Script::group(int index) { return named("Colliders/#" + std::to_string(index)); }

// Readies a group for a tool whose touch removes the spot. Everything is switched back on because
// earlier rounds leave spots inactive, boxes disabled or patches hidden; the mask group is used by
// both sticks and by two showers. Patches start visible, since they vanish with their spot.
void Christmas_Spa_Script::arm_for_taking(int index) {
    SceneObject& g = group(index);
    g.set_active(true);
    for (auto& spot : g.children()) {
        spot->set_active(true);
        if (HitBox* h = spot->hitbox()) h->enabled = true;
        if (SceneObject* patch = spot->child(0)) patch->set_active(true);
    }
}

// Readies a group for a tool whose touch reveals the spot's patch, so patches start hidden and
// boxes enabled. A null tag leaves the spots' tags as they are; otherwise the new tag sends the
// touches to another counter in Christmas_Spa_Drag.
void Christmas_Spa_Script::arm_for_touching(int index, const char* tag) {
    SceneObject& g = group(index);
    g.set_active(true);
    for (auto& spot : g.children()) {
        spot->set_active(true);
        if (HitBox* h = spot->hitbox()) h->enabled = true;
        if (SceneObject* patch = spot->child(0)) patch->set_active(false);
        if (tag) spot->set_tag(tag);
    }
}

// Also switches off the spots that were never reached, as goals lie below the full number: soap
// ends at 620 of 642. The arm functions must therefore reactivate each spot as well as the group.
void Christmas_Spa_Script::clear_group(int index) {
    SceneObject& g = group(index);
    for (auto& spot : g.children()) spot->set_active(false);
    g.set_active(false);
}

// ---- the sequence ---------------------------------------------------------------------------

void Christmas_Spa_Script::start() {
    SceneObject& music = named("Bg_Sound");
    play_sound_if_silent(music);
    // The hand bobs under the curtain button until the child presses it.
    SceneObject& hand = named("Hand_Indication");
    // Rises 18 units and returns, 0.45 seconds each way, without end. The id lets curtain_up_btn()
    // pause it.
    tweens().move_local_y(hand, hand.local_position().y + 18, 0.45)
        .ease(Ease::InOutSine)
        .loops(-1, Loop::Yoyo)
        .id("h_ind");
    start_script(start_wait());
}

StepScript Christmas_Spa_Script::start_wait() { co_await wait(0.3); }

void Christmas_Spa_Script::curtain_up_btn() {
    button_sound_play();
    if (Image* im = named("Hand_Indication").image()) im->enabled = false;
    tweens().pause("h_ind");
    disable("Up");
    start_script(curtain());
}

// The button dips to 200 and springs back to 222 as the curtain rises. Soap_Button becomes usable
// only after 0.3 + 0.3 + 0.5 = 1.1 seconds, when the curtain's tween has run its time.
StepScript Christmas_Spa_Script::curtain() {
    co_await wait(0.3);
    tweens().move_local_y(named("Up"), 200, 0.3);
    co_await wait(0.3);
    tweens().move_local_y(named("Up"), 222, 0.3);
    tweens().move_local_y(named("Curtain"), 652, 0.5).ease(Ease::Linear);
    co_await wait(0.5);
    tweens().move_local_x(named("Up"), -642, 0.3);
    if (Button* b = named("Soap_Button").button()) b->enabled = true;
    play_sound(named("Hi_Sound"));
}

void Christmas_Spa_Script::soap_btn() {
    button_sound_play();
    disable("Soap_Button");
    slide("Soap", -4.14, -1.16);
    start_script(enter_sound());
    set_layers("Soap", 6, true);
    // Soap is the first treatment to use this group, so switching it on is enough and no spots
    // need to be re-armed.
    group(0).set_active(true);
    attach_drag("Soap");
}

void Christmas_Spa_Script::shower_btn() {
    button_sound_play();
    disable("Shower_Button");
    slide("Shower", 8.01, 0.22);
    start_script(enter_sound());
    // Round 0 rinses the soap spots. Round 1 rinses the mask spots under the tag they already
    // have, and round 2 retags them "mask2" so they raise shower_count3 instead of shower_count2.
    if (s == 0) arm_for_touching(0);
    else if (s == 1) arm_for_touching(2);
    else arm_for_touching(2, "mask2");
    attach_drag("Shower");
    // Brought in with the box it is given back at each release.
    const SpaResting& rest = *spa_resting("Shower");
    HitBox& box = *named("Shower").hitbox();
    box.centre = rest.centre;
    box.size = rest.size;
}

void Christmas_Spa_Script::cloth_btn() {
    button_sound_play();
    disable("Cloth_Button");
    slide("Cloth", 3.97, -0.34);
    group(1).set_active(true);
    start_script(enter_sound());
    // All three rounds dry the same towel spots; only the tag changes, which moves the count from
    // cloth_count to cloth_count2 and then cloth_count3.
    if (s == 0) arm_for_touching(1);
    else if (s == 1) arm_for_touching(1, "mask");
    else arm_for_touching(1, "mask2");
    attach_drag("Cloth");
}

// Both next buttons introduce a mask: the button leaves, its title comes down, its tool lights.
StepScript Christmas_Spa_Script::mask_intro(const char* next_button, const char* title, const char* mask_button) {
    // The button leaves after 0.2 seconds, and the title drops in 1.2 seconds later, at 1.4,
    // together with the lighting of the mask button. The title stays until that mask's handler
    // sends it back up to 800.
    co_await wait(0.2);
    tweens().move_local(named(next_button), {20.71, -0.63}, 0.2);
    co_await wait(0.2);
    co_await wait(1);
    tweens().move_local(named(title), {0.530075, -7}, 0.3);
    light(mask_button);
}

StepScript Christmas_Spa_Script::next_btn1() { return mask_intro("Next_Button1", "Purple_Text", "Purple_Button"); }

StepScript Christmas_Spa_Script::next_btn2() { return mask_intro("Next_Button2", "Golden_Text", "Yellow_Button"); }

void Christmas_Spa_Script::next_btn1_click() {
    button_sound_play();
    start_script(next_btn1());
}

void Christmas_Spa_Script::purple_btn() {
    button_sound_play();
    tweens().move_local(named("Purple_Text"), {0.530075, 800}, 0.3);
    disable("Purple_Button");
    slide("Purple_Stick", 4.25, -0.45);
    // Purple_Stick takes spots rather than touching them, and counts only those tagged "mask".
    arm_for_taking(2);
    start_script(enter_sound());
    set_layers("Purple_Mask", 6, true);
    attach_drag("Purple_Stick");
}

void Christmas_Spa_Script::pimple_btn() {
    button_sound_play();
    disable("Pimple_Button");
    slide("Pimple_Remover", -4.54, 0.03);
    attach_drag("Pimple_Remover");
    start_script(enter_sound());
}

void Christmas_Spa_Script::pimple_cleaner() {
    button_sound_play();
    disable("Cotton_Button");
    slide("Cotton", -4.17, -0.71);
    attach_drag("Cotton");
    start_script(enter_sound());
}

void Christmas_Spa_Script::next_btn2_click() {
    button_sound_play();
    start_script(next_btn2());
}

void Christmas_Spa_Script::yellow_btn() {
    button_sound_play();
    tweens().move_local(named("Golden_Text"), {0.530075, 800}, 0.3);
    disable("Yellow_Button");
    slide("Yellow_Stick", 4.17, -0.26);
    // Reuses the spots of the purple mask. They still carry "mask", which Yellow_Stick needs,
    // because the retagging to "mask2" waits for the shower that follows.
    arm_for_taking(2);
    set_layers("Yellow_Mask", 6, true);
    attach_drag("Yellow_Stick");
    start_script(enter_sound());
}

void Christmas_Spa_Script::cucumber_btn() {
    button_sound_play();
    disable("Cucumber_Button");
    slide("Cucumber1", -4.27, -0.64);
    slide("Cucumber2", -4.27, -1.01);
    attach_drag("Cucumber1");
    attach_drag("Cucumber2");
    start_script(enter_sound());
}

// Runs once both slices have landed. place_cucumber() has already removed their drags and hit
// boxes, so only the slide out, the buttons and the sound remain. The shower lit here is the
// third, as s is 2 by now.
StepScript Christmas_Spa_Script::cucumber_wait() {
    co_await wait(1.5);  // the slices rest on the eyes
    slide("Cucumber1", -20.02, -0.64);
    slide("Cucumber2", -20.02, -1.01);
    co_await wait(0.3);
    spend("Cucumber_Button");
    light("Shower_Button");
    win_sound_play();
}

void Christmas_Spa_Script::next_btn() { leave_for("selection"); }

void Christmas_Spa_Script::home_btn() { leave_for("home"); }

// ---- completions ----------------------------------------------------------------------------

void Christmas_Spa_Script::update() {
    // Each flag is set before its completion runs, so a counter that stays above its goal does not
    // trigger it again on the next frame. Goals are lower than the number of spots, so a few
    // missed ones don't block the child: 620 of 642 soap spots is about 97 percent.
    if (!soap_helper && soap_count >= 620) { soap_helper = true; complete_soap(); }
    if (!shower_helper && shower_count >= 610) { shower_helper = true; complete_shower(0); }
    if (!cloth_helper && cloth_count >= 120) { cloth_helper = true; complete_cloth(0); }
    if (!purple_helper && purple_count >= 710) { purple_helper = true; complete_purple(); }
    if (!shower_helper2 && shower_count2 >= 700) { shower_helper2 = true; complete_shower(1); }
    if (!cloth_helper2 && cloth_count2 >= 120) { cloth_helper2 = true; complete_cloth(1); }
    if (!pimple_helper && all_pimples_done()) { pimple_helper = true; complete_pimples(); }
    if (!cotton_helper && all_pimples_wiped()) { cotton_helper = true; complete_cotton(); }
    if (!yellow_helper && yellow_count >= 710) { yellow_helper = true; complete_yellow(); }
    if (!cucumber_helper && cucumber_count == 2) { cucumber_helper = true; start_script(cucumber_wait()); }
    if (!shower_helper3 && shower_count3 >= 700) { shower_helper3 = true; complete_shower(2); }
    if (!cloth_helper3 && cloth_count3 >= 120) { cloth_helper3 = true; complete_cloth(2); }
}

// Judged from the pictures, not from a counter: each of the six must show "Pimple-6". A pimple
// without a sprite counts as unfinished and holds the step back.
bool Christmas_Spa_Script::all_pimples_done() {
    for (int i = 1; i <= 6; ++i) {
        const Sprite* sp = named(numbered("Pimple", i)).sprite();
        if (!sp || sp->sprite_name() != "Pimple-6") return false;
    }
    return true;
}

bool Christmas_Spa_Script::all_pimples_wiped() {
    for (int i = 1; i <= 6; ++i) {
        const Sprite* sp = named(numbered("Pimple", i)).sprite();
        // An opacity of 0.2 is enough; complete_cotton() hides what is left.
        if (!sp || sp->tint.a > 0.2) return false;
    }
    return true;
}

// Drag and hit box go first, so the tool can neither be held nor count more spots while it slides
// out. The sound is stopped here too, because the goal is usually reached with the tool still in
// use over the face. attach_drag() gives both back if the tool returns.
void Christmas_Spa_Script::finish(std::string_view tool_name, std::string_view sound, std::string_view button,
                                  int group_index, double exit_x, double exit_y) {
    SceneObject& tool = named(tool_name);
    tool.remove<Christmas_Spa_Drag>();
    tool.remove_hitbox();
    stop_sound(named(sound));
    slide(tool_name, exit_x, exit_y);
    start_script(enter_sound());
    spend(button);
    clear_group(group_index);
    // Emptied so that the next treatment fills the bar from zero; it stops short of full when the
    // goal comes before the last spot.
    if (SceneObject* bar = percentage.get())
        if (Image* im = bar->image()) im->fill = 0;
}

// The soap layers stay on the face; the first shower's completion removes them.
void Christmas_Spa_Script::complete_soap() {
    finish("Soap", "Soap_Sound", "Soap_Button", 0, -20.63, -1.16);
    named("Face_Dust").set_active(false);
    light("Shower_Button");
    win_sound_play();
}

// The phase picks what was rinsed: 0 the soap group and layers, 1 the mask group with the purple
// layers, 2 the same group with the yellow ones. The drops shown here stay until the towel is
// finished.
void Christmas_Spa_Script::complete_shower(int phase) {
    finish("Shower", "Shower_Sound", "Shower_Button", phase == 0 ? 0 : 2, phase == 2 ? 11.4 : 15.4, 0.22);
    stop_particles(named("Shower_Particle1"));
    stop_particles(named("Shower_Particle2"));
    set_layers(phase == 0 ? "Soap" : phase == 1 ? "Purple_Mask" : "Yellow_Mask", 6, false);
    named("Drops").set_active(true);
    light("Cloth_Button");
    win_sound_play();
}

void Christmas_Spa_Script::complete_cloth(int phase) {
    finish("Cloth", "Towel_Sound", "Cloth_Button", 1, 15.58, -0.34);
    named("Drops").set_active(false);
    if (phase == 0) {
        // Set before the purple mask can start, so the shower and towel after it work in round 1.
        s = 1;
        bring_in("Next_Button1", 4.28, -0.63);
    } else if (phase == 1) {
        // From here shower and towel use "mask2". The pimples, the cotton, the yellow mask and the
        // cucumber come first and don't read s.
        s = 2;
        light("Pimple_Button");
    } else {
        bring_in("Home_Button", 4.28, 0.48);
        bring_in("Next_Button", 4.28, -0.63);
    }
    win_sound_play();
    if (phase == 2) {
        play_particles(named("pp3"));
        play_particles(named("pp1"));
        play_particles(named("pp2"));
    }
}

// The purple layers stay visible for the shower lit here, whose completion clears them.
void Christmas_Spa_Script::complete_purple() {
    finish("Purple_Stick", "Mask_Sound", "Purple_Button", 2, 20.481, -0.45);
    light("Shower_Button");
    win_sound_play();
}

// Does its own clearing up rather than calling finish(), as this tool has no spot group, no
// working sound and no share in the progress bar.
void Christmas_Spa_Script::complete_pimples() {
    SceneObject& remover = named("Pimple_Remover");
    remover.remove<Christmas_Spa_Drag>();
    remover.remove_hitbox();
    slide("Pimple_Remover", -20.37, 0.03);
    start_script(enter_sound());
    spend("Pimple_Button");
    light("Cotton_Button");
    win_sound_play();
}

void Christmas_Spa_Script::complete_cotton() {
    SceneObject& cotton = named("Cotton");
    cotton.remove<Christmas_Spa_Drag>();
    cotton.remove_hitbox();
    // Wiping stops counting at 0.2 opacity, so a faint pimple can remain; switching the sprites
    // off removes it.
    for (int i = 1; i <= 6; ++i)
        if (Sprite* sp = named(numbered("Pimple", i)).sprite()) sp->enabled = false;
    slide("Cotton", -20.04, -0.71);
    start_script(enter_sound());
    spend("Cotton_Button");
    bring_in("Next_Button2", 4.28, -0.63);
    win_sound_play();
}

// The mask group is cleared by finish() and armed again by the last shower, while the yellow
// layers stay on through the cucumber step until that shower completes.
void Christmas_Spa_Script::complete_yellow() {
    finish("Yellow_Stick", "Mask_Sound", "Yellow_Button", 2, 20.481, -0.45);
    light("Cucumber_Button");
    set_layers("Hair", 5, false);
    win_sound_play();
}
