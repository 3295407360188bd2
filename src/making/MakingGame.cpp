/*
 * Drives a making game as a chain of timed scripts, each of which starts tweens, waits for them
 * and then offers the next object or calls a hook of the derived game. Control returns to the
 * player between scripts: a drop or a button tap calls a handler, which checks its guard flags and
 * starts the next script. The kit supplies positions, names and timings, while color_name, set by
 * the colour choice, selects the later sprites and materials. Scripts that take their table by
 * reference need it to outlive their waits; those started with temporaries take a copy.
 */
#include "making/MakingGame.h"

#include "making/IngredientDrag.h"
#include "making/making_ops.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/sprite_assets.h"
#include "shell/Christmas_GameManager.h"
#include "shell/sound_variants.h"

using tinsel::Ease;
using tinsel::Loop;
using tinsel::ObjectHandle;
using tinsel::SceneObject;
using tinsel::StepScript;
using tinsel::Vec2;
using tinsel::Vec3;
using tinsel::wait;

namespace {
constexpr const char* cap_ind_id = "cap_ind";  // the bounce of the jar cap's hand, "Cap_Ind"
// "Red" for "Red_Bottle".
std::string colour_of(const DraggableRow& bottle) {
    // A name without "_Bottle" comes back whole, since rfind then gives npos and substr takes
    // everything.
    const std::string& name = bottle.object;
    return name.substr(0, name.rfind("_Bottle"));
}
}  // namespace

// colours_ stores pointers into the drag table's rows, so that vector must not change while the
// game lives. Row order becomes the colour index, so it has to match the order of the colour
// buttons.
MakingGame::MakingGame(const MakingKit& kit) : kit_(kit) {
    for (const DraggableRow& row : kit.drag.rows)
        if (row.shape == IndicatorShape::ColourBottle && row.slides_bar) colours_.push_back(&row);
}

// ---- small steps ---------------------------------------------------------------------------

void MakingGame::slide(SceneObject& o, Vec2 to, Ease ease) {
    // Works in local coordinates and keeps the object's z, so its depth is unchanged. The call
    // returns at once; scripts that need the object in place wait 0.3 s themselves.
    tweens().move_local(o, {to.x, to.y, o.local_position().z}, 0.3).ease(ease);
}

void MakingGame::pour_pose(SceneObject& o, Vec2 to, double angle) {
    slide(o, to);
    tweens().rotate(o, {0, 0, angle}, 0.3);
}

void MakingGame::bounce(SceneObject& indicator, Vec2 to, const std::string& id) {
    show_sprite(indicator, true);
    // The loop has no end of its own, so the id is the handle by which it is later killed. It
    // swings between the indicator's position at this moment and `to`.
    tweens().move_local(indicator, {to.x, to.y, indicator.local_position().z}, 0.3).loops(-1, Loop::Yoyo).id(id);
}

void MakingGame::bounce_y(SceneObject& indicator, double y, const std::string& id) {
    show_sprite(indicator, true);
    tweens().move_local_y(indicator, y, 0.3).loops(-1, Loop::Yoyo).id(id);
}

void MakingGame::attach(SceneObject& o) { IngredientDrag::attach(o, kit_.drag); }

// Runs as its own script so that the 0.15 s delay before the sound does not hold up the caller's
// timing.
void MakingGame::play_entry() { start_script(entry()); }

void MakingGame::fade_all(const std::vector<const char*>& layers, double alpha) {
    for (const char* layer : layers) tweens().fade(find(layer), alpha, 0.3);
}

// An unset reference is reported once per type and field, then the lookup falls back to the scene
// name, so callers always work with a reference.
SceneObject& MakingGame::configured(const tinsel::ObjectRef& ref, const char* field, const char* name) {
    if (SceneObject* s = ref.get()) return *s;
    log().error_once(type_name() + "|" + field, type_name() + ": \"" + field + "\" is not set");
    return find(name);
}

// Needs color_name to be set: "Red" asks for "Red_Material". An unknown material is logged, but
// its name is still assigned.
void MakingGame::set_bowl_material() {
    std::string material = color_name + "_Material";
    if (!game().content().has_material(material))
        log().error_once("material|" + material, "no material \"" + material + "\"");
    if (auto* p = find("Bowl_Particle").particles()) p->material = material;
}

void MakingGame::win_sound_play() { play_sound_variant(*this, "Win_Sound"); }

void MakingGame::start() { start_script(intro()); }

StepScript MakingGame::intro() {
    const MakingIntro& in = kit_.intro;
    tinsel::play_sound_if_silent(find("Bg_Sound"));
    co_await wait(0.5);
    slide(find("Bowl"), in.bowl_to, in.bowl_ease);
    play_entry();
    co_await wait(0.3);
    if (in.bowl_squeezes) {
        tweens().scale(find("Bowl"), 1.2, 0.1);
        co_await wait(0.2);
        tweens().scale(find("Bowl"), 1, 0.2);
        co_await wait(in.settle);
    }
    // Offering includes the wait for the slide and then the indicator or arrived(); entering alone
    // does neither.
    if (in.first_offered) start_script(bring_in(in.first));
    else enter(in.first);
}

StepScript MakingGame::entry() {
    co_await wait(0.15);
    tinsel::play_sound(find("Entry"));
}

// Only x matters, and lastPos moves only when a stroke counts, so slow travel adds up across
// frames. With a threshold of 0.4 and lastPos at 0, x = 0.3 does not count but 0.45 does; the next
// stroke then needs x above 0.85 or below 0.05. One call counts at most one stroke, however far
// the spoon jumped.
bool MakingGame::count_stroke(const SceneObject& spoon, Vec3& lastPos, double threshold, int& count) {
    Vec3 at = spoon.position();
    double d = at.x - lastPos.x;
    if (d > threshold || d < -threshold) {
        lastPos = at;
        ++count;
        return true;
    }
    return false;
}

// ---- bringing the next object in -----------------------------------------------------------

void MakingGame::enter(const MakingNext& next) {
    slide(find(next.object), next.to, next.ease);
    play_entry();
}

void MakingGame::offer(const MakingNext& next) {
    // Without an indicator nothing is attached here, so the arrived() hook has to make the object
    // usable itself.
    if (!next.indicator) {
        arrived(next.object);
        return;
    }
    SceneObject& ind = find(next.indicator);
    if (next.indicator_y_only) bounce_y(ind, next.indicator_to.y, next.indicator_id);
    else bounce(ind, next.indicator_to, next.indicator_id);
    attach(find(next.object));
}

// Takes its argument by value because callers pass temporaries, which would be gone after the
// first wait. The 0.3 s equals slide()'s duration, so the object is in place before it can be
// dragged.
StepScript MakingGame::bring_in(MakingNext next) {
    enter(next);
    co_await wait(0.3);
    offer(next);
}

// ---- ingredient pours ----------------------------------------------------------------------

void MakingGame::pour(const MakingPour& p) {
    pour_pose(find(p.object), p.pose, p.angle);
    start_script(ingredient_pour(p));
}

// `p` is a reference used after every wait, so it must name a table that outlives the script. With
// the default timings the next object is offered after 0.1 + 0.2 + 2.5 + 0.2 + 0.1 + 0.3 + 0.3 =
// 3.7 s.
StepScript MakingGame::ingredient_pour(const MakingPour& p) {
    if (p.first_wait) co_await wait(0.1);
    tweens().scale(find(p.object), p.pulse, 0.2);
    co_await wait(0.2);
    tweens().scale(find(p.object), p.settle, 0.1);
    tinsel::play_particles(find(p.particle));
    if (p.sound) tinsel::play_sound(find(p.sound));
    // The layers grow and the shrinking objects vanish over the same 2.5 s as the wait below, so
    // particles and sound stop just as the tweens finish.
    for (const char* layer : p.layers) tweens().scale(find(layer), 1, 2.5).ease(p.layer_ease);
    for (const char* gone : p.shrinks) tweens().scale(find(gone), 0, 2.5);
    co_await wait(2.5);
    tinsel::stop_particles(find(p.particle));
    if (p.sound) tinsel::stop_sound(find(p.sound));
    win_sound_play();
    tinsel::play_particles(find("Complete_Particle"));
    co_await wait(p.linger);
    tweens().rotate(find(p.object), {0, 0, 0}, 0.1).ease(p.upright_ease);
    co_await wait(p.upright_wait);
    slide(find(p.object), p.out, p.out_ease);
    co_await wait(0.3);
    enter(p.next);
    co_await wait(0.3);
    offer(p.next);
}

// ---- colour choice -------------------------------------------------------------------------

void MakingGame::choose_colour(int colour) {
    if (colour_poured_) return;
    if (colour < 0 || colour >= static_cast<int>(colours_.size())) {
        log().error_once(type_name() + "|colour " + std::to_string(colour),
                         type_name() + " has no colour " + std::to_string(colour));
        return;
    }
    // chosen_ changes at the tap, before any bottle has moved, so a drop of the previously chosen
    // bottle is refused from now on. The increased choice_ is what tells an earlier color_wait()
    // that it has been replaced.
    chosen_ = colour;
    start_script(color_wait(colour, ++choice_));
}

StepScript MakingGame::color_wait(int chosen, int choice) {
    const auto& colours = colours_;
    // A later tap, or a bottle dropped meanwhile, ends this choice: nothing more may come in.
    auto superseded = [this, choice] { return colour_poured_ || choice != choice_; };
    // Every bottle but the chosen one is sent off, whichever was in before. The script is
    // therefore correct for a first tap and for a change of mind alike.
    for (int c = 0; c < static_cast<int>(colours.size()); ++c) {
        if (c == chosen) continue;
        const DraggableRow& other = *colours[c];
        // Only the latest choice pours: one on its way out is no longer the child's.
        IngredientDrag::let_go(find(other.object));
        slide(find(other.object), {-6.16, -1.23}, Ease::Linear);
        SceneObject& ind = find(other.indicator);
        show_with_children(ind, other.indicator_children, false);
        if (tweens().is_tweening(other.tween_id)) tweens().kill(other.tween_id);
        // Killing the bounce can leave the indicator part-way up; back at the origin, its next
        // bounce again runs from 0 to 0.47.
        ind.set_local_position({0, 0, 0});
    }
    co_await wait(0.3);
    // Checked after each wait, because that is when another tap or a drop can come in. If colour 1
    // is tapped and colour 3 follows within 0.3 s, the first script holds choice 1 while choice_
    // is 2, and it stops before sliding its bottle in.
    if (superseded()) co_return;
    const DraggableRow& mine = *colours[chosen];
    slide(find(mine.object), {-3.31, -1.23}, Ease::Linear);
    play_entry();
    co_await wait(0.3);
    if (superseded()) co_return;
    SceneObject& ind = find(mine.indicator);
    show_with_children(ind, mine.indicator_children, true);
    // Tapped again: restart the bounce rather than stack a second one on it.
    tweens().kill(mine.tween_id);
    ind.set_local_position({0, 0, 0});
    bounce_y(ind, 0.47, mine.tween_id);
    // Attached only after the slide and the second check, so a bottle that has been replaced never
    // becomes draggable here.
    attach(find(mine.object));
    color_name = colour_of(mine);
}

// ---- colour pour ---------------------------------------------------------------------------

void MakingGame::red_bottle_drag(std::string bottle) {
    // An empty layer_sprite marks a kit without colour bottles; calling it further down would
    // throw.
    if (!kit_.colour_pour.layer_sprite) {
        log().error_once(type_name() + "|colour", type_name() + " has no colour bottles");
        return;
    }
    // Only the bottle of the latest choice is offered; anything else (a stale call, a second
    // drop) must not pour the colour again.
    if (colour_poured_ || chosen_ < 0 || colours_[chosen_]->object != bottle) return;
    SceneObject& b = find(bottle);
    // Set before the pour starts: from here choose_colour() ignores taps, a color_wait() still in
    // progress stops at its next check, and a second drop is turned away.
    colour_poured_ = true;
    color_name = colour_of(*colours_[chosen_]);
    tinsel::set_sprite_asset(find(kit_.colour_pour.layer), kit_.colour_pour.layer_sprite(color_name));
    pour_pose(b, {-1.55, 0.81}, -110);
    start_script(color_pour(b.handle()));
}

// Takes a handle rather than a reference and looks the bottle up again after each wait, since it
// may be gone by then. In that case the script ends, so colour_poured() follows only a pour whose
// bottle lasted to the slide out.
StepScript MakingGame::color_pour(ObjectHandle handle) {
    const MakingColourPour& cp = kit_.colour_pour;
    co_await wait(0.1);
    SceneObject* bottle = handle.get();
    if (!bottle) co_return;
    tweens().scale(*bottle, 1.2, 0.2);
    co_await wait(0.2);
    if (!(bottle = handle.get())) co_return;
    tweens().scale(*bottle, 1, 0.1);
    // Bottles rely on a fixed child order: child 3 holds the pouring particles, and child 2 is the
    // part whose height shrinks to 0 when the colour drains.
    tinsel::play_particles(child_or_stand_in(*bottle, 3));
    tinsel::play_sound(find("Bottle_Sound"));
    tweens().scale(find(cp.layer), cp.layer_scale(color_name), 2.5);
    if (cp.drains(color_name)) tweens().scale_y(child_or_stand_in(*bottle, 2), 0, 2.5);
    co_await wait(2.5);
    if (!(bottle = handle.get())) co_return;
    tinsel::stop_particles(child_or_stand_in(*bottle, 3));
    tinsel::stop_sound(find("Bottle_Sound"));
    win_sound_play();
    tinsel::play_particles(find("Complete_Particle"));
    co_await wait(0.3);
    if (!(bottle = handle.get())) co_return;
    tweens().rotate(*bottle, {0, 0, 0}, 0.1);
    co_await wait(0.2);
    if (!(bottle = handle.get())) co_return;
    slide(*bottle, {-6.18, -1.23}, Ease::Linear);
    // Longer than the 0.3 s slide, so the bottle has finished leaving before the game's next step
    // begins.
    co_await wait(0.5);
    colour_poured();
}

// ---- mixture wobble ------------------------------------------------------------------------

void MakingGame::start_wobble(bool& started, const bool& done, std::vector<std::string> mirrored,
                              std::vector<std::string> unmirrored) {
    // `started` is never reset here, so a stirring gets one wobble loop even if this is called
    // again.
    if (started) return;
    started = true;
    start_script(wobble(done, std::move(mirrored), std::move(unmirrored)));
}

// `done` is a reference read on every round, so it must outlive the loop; the name lists are
// copied into the script. The flag is tested only after the unmirrored half, so the loop ends with
// those sprites unmirrored, up to 0.4 s after `done` is set.
StepScript MakingGame::wobble(const bool& done, std::vector<std::string> mirrored, std::vector<std::string> unmirrored) {
    do {
        co_await wait(0.2);
        for (const auto& name : mirrored)
            if (auto* s = find(name).sprite()) s->mirror_x = true;
        co_await wait(0.2);
        for (const auto& name : unmirrored)
            if (auto* s = find(name).sprite()) s->mirror_x = false;
    } while (!done);
}

// ---- stirring ------------------------------------------------------------------------------

void MakingGame::spoon_arrived(MakingStirring& st) {
    const MakingStir& s = st.stir;
    attach(find(s.spoon));
    // The frames depend on color_name, so the colour must have been chosen before the spoon
    // arrives.
    if (s.first_frame) tinsel::set_sprite_asset(find(s.mixture), s.first_frame(color_name));
    if (s.second_frame) tinsel::set_sprite_asset(find("Mixture2"), s.second_frame(color_name));
    if (s.arrival_hint) {
        show_sprite(find("Spoon_Ind"), true);
        tweens().play(s.arrival_hint);
    }
    // Until this is set, stir() returns at once and spoon movement counts for nothing.
    st.stirring = true;
}

bool MakingGame::stir(MakingStirring& st) {
    const MakingStir& s = st.stir;
    if (!st.stirring) return false;
    // Frames without a new stroke stop here, so each step below runs once, on the frame its count
    // is reached. As the count rises by one at a time, the equality tests cannot skip a value.
    if (!count_stroke(configured(st.spoon, s.field, s.spoon), st.last, st.threshold, st.count)) return false;
    const int count = st.count;
    // Layers go to alpha 0.6, 0.3 and 0 while the mixture goes to 0.3, 0.6 and 1. Since 20 and 40
    // are tested first, clear_at must be a different number for the full fade to happen.
    if (count == 20 || count == 40 || count == s.clear_at) {
        fade_all(s.layers, count == 20 ? 0.6 : count == 40 ? 0.3 : 0);
        fade_all({s.mixture}, count == 20 ? 0.3 : count == 40 ? 0.6 : 1);
        if (count == 20) start_wobble(st.wobbling, st.mixed, s.mirrored, s.unmirrored);
    }
    for (const auto& [at, sprite] : s.frames)
        if (count == at) tinsel::set_sprite_asset(find(s.mixture), sprite(color_name));
    // The blend needs done_at to be at least 130; with a lower value, counting stops before
    // "Mixture2" reaches full alpha.
    if (!s.blended.empty() && (count == 110 || count == 130)) {
        fade_all(s.blended, count == 110 ? 0.5 : 0);
        fade_all({"Mixture2"}, count == 110 ? 0.5 : 1);
    }
    if (count != s.done_at) return false;
    // Clearing `stirring` makes this the only call to return true for the stirring, and setting
    // `mixed` lets the wobble loop finish its round and stop.
    st.stirring = false;
    st.mixed = true;
    IngredientDrag::detach(configured(st.spoon, s.field, s.spoon));
    win_sound_play();
    tinsel::stop_sound(find(s.sound));
    if (s.end_hint) {
        show_sprite(find("Spoon_Ind"), false);
        tweens().pause(s.end_hint);
    }
    tinsel::play_particles(find("Complete_Particle"));
    return true;
}

// ---- the jar or case -----------------------------------------------------------------------

void MakingGame::open_cap() {
    if (cap_opened_ || !kit_.cap) return;
    cap_opened_ = true;
    // The hand goes at the press, as a bottle's indicator does when it is picked up.
    tweens().kill(cap_ind_id);
    show_with_children(find("Cap_Ind"), 1, false);
    start_script(cap_opening());
}

StepScript MakingGame::cap_opening() {
    // open_cap() has already checked that the kit has a cap, so the optional can be dereferenced
    // here.
    const MakingCap& c = *kit_.cap;
    co_await wait(0.2);
    SceneObject& cap = find(c.cap);
    if (auto* b = cap.button()) b->enabled = false;
    if (auto* s = cap.sprite()) s->shine = false;
    if (c.resets_bowl_ind) {
        SceneObject& ind = find("Bowl_Ind");
        ind.set_local_position({0, 0, ind.local_position().z});
    }
    co_await wait(c.open_wait);
    if (c.slides) slide(find(c.cap), c.slide_to);
    else tweens().rotate(find(c.cap), c.angle, c.open_time).ease(c.ease);
    // A slide takes 0.3 s whatever open_time says, so a sliding cap needs at least that much here
    // to be open before the bowl is offered. A cap rotating for 0.5 s with the default open_wait
    // gives 0.2 + 0.2 + 0.5 = 0.9 s from tap to cap_opened().
    co_await wait(c.open_time);
    cap_opened();
}

void MakingGame::offer_bowl() {
    attach(find("Bowl"));
    show_with_children(find("Bowl_Ind"), 1, true);
    bounce(find("Bowl_Ind"), kit_.bowl.to, kit_.bowl.id);
}

void MakingGame::fill_jar(const MakingJarFill& fill) {
    // The sprite and material are set before the script starts, so the filling grows and the
    // particles play in the chosen colour from their first moment.
    if (fill.filling_sprite) {
        tinsel::set_sprite_asset(find(fill.filling), fill.filling_sprite(color_name));
        set_bowl_material();
    }
    pour_pose(find("Bowl"), fill.pose, fill.angle);
    start_script(jar_fill(fill));
}

StepScript MakingGame::jar_fill(const MakingJarFill& f) {
    if (f.first_wait) co_await wait(0.1);
    tweens().scale(find("Bowl"), 1.1, 0.2);
    co_await wait(0.2);
    tweens().scale(find("Bowl"), 0.8, 0.2);
    co_await wait(0.2);
    tinsel::play_particles(find("Bowl_Particle"));
    tinsel::play_sound(find("Bowl_Sound"));
    tweens().scale(find(f.drained), 0, 2.5);
    if (f.filling) tweens().scale(find(f.filling), f.filling_scale, 2.5);
    co_await wait(2.5);
    tinsel::stop_particles(find("Bowl_Particle"));
    tinsel::stop_sound(find("Bowl_Sound"));
    win_sound_play();
    tinsel::play_particles(find("Complete_Particle"));
    co_await wait(0.2);
    tweens().rotate(find("Bowl"), {0, 0, 0}, 0.1);
    co_await wait(0.2);
    slide(find("Bowl"), {7.6, 0.55});
    co_await wait(f.out_wait);
    // The cap's slide is waited for, so it is on before the jar itself moves.
    if (f.cap) {
        slide(find(f.cap), f.cap_to);
        co_await wait(0.3);
    }
    slide(find(f.jar), f.jar_to, Ease::InOutBack);
    co_await wait(0.5);
    tinsel::play_particles(find("pp2"));
    tinsel::play_particles(find("pp1"));
    tinsel::play_particles(find("pp3"));
    // They may wait off stage disabled, so a tap there cannot spend them before they arrive.
    for (const char* name : {"Next_Button", "Home_Button"}) {
        SceneObject& b = find(name);
        // The first letter picks the height: "Next_Button" goes to y = 1.32 and "Home_Button" to
        // 0.17, below it.
        slide(b, {4.16, name[0] == 'N' ? 1.32 : 0.17});
        if (tinsel::Button* button = b.button()) button->enabled = true;
    }
}

StepScript MakingGame::clear_for_jar(MakingClear c) {
    co_await wait(c.wait);
    SceneObject& spoon = find(c.spoon);
    // Uses its own tween instead of slide(), whose duration is fixed at 0.3 s, so that the spoon
    // can take spoon_time.
    tweens()
        .move_local(spoon, {c.spoon_to.x, c.spoon_to.y, spoon.local_position().z}, c.spoon_time)
        .ease(c.spoon_ease);
    co_await wait(c.spoon_time);
    slide(find("Bowl"), c.bowl_to, Ease::InOutBack);
    co_await wait(0.3);
    slide(find(c.jar), c.jar_to);
    play_entry();
    co_await wait(0.3);
    // Without a cap there is no button to wait for, so the bowl is offered here instead of from
    // cap_opened().
    if (!kit_.cap) {
        offer_bowl();
        co_return;
    }
    SceneObject& cap = find(kit_.cap->cap);
    // Enabled only now that the jar has arrived. The bounce uses the id that open_cap() kills, so
    // the two must keep sharing cap_ind_id.
    if (auto* b = cap.button()) b->enabled = true;
    if (auto* s = cap.sprite()) s->shine = true;
    SceneObject& ind = find("Cap_Ind");
    show_with_children(ind, 1, true);
    bounce_y(ind, kit_.cap->indicator_y, cap_ind_id);
}

// ---- leaving -------------------------------------------------------------------------------

void MakingGame::leave(const MakingWay& way) {
    // Both buttons lead away: whichever is pressed first decides.
    if (leaving_) return;
    // Never cleared, so a second press cannot start another script and load a scene twice.
    leaving_ = true;
    start_script(leaving(way));
}

StepScript MakingGame::leaving(const MakingWay& way) {
    // The table chooses the moment of the interstitial: before the 0.15 s pause or after it, never
    // both.
    if (way.interstitial && way.interstitial_at_once) ads().show_interstitial();
    co_await wait(0.15);
    if (way.interstitial && !way.interstitial_at_once) ads().show_interstitial();
    auto& state = Christmas_GameManager::Instance();
    // Null entries leave the stored value as it was. All of these are written before the load
    // below, so they are in place when the next scene starts.
    if (way.making_name) state.making_name = way.making_name;
    if (way.unlock) settings().set_int(way.unlock, 1);
    if (way.scene_name) state.scene_name = way.scene_name;
    scenes().load(way.scene);
}
