/*
 * Gives other scripts short calls that act on scene objects, mostly by name. Callers reach the
 * live toolkit through Instance, which resolves a handle shared by the whole file. Delayed calls
 * pack their work into a closure and pass it through later to the step script after, while moves
 * and scales go to the tween system with their own delay.
 */
#include "shell/Helper.h"

#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/pages.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Helper, t) {
    t.handler("CallBackPolicyLink", &Helper::CallBackPolicyLink);
    t.handler("CallBackMoreLink", &Helper::CallBackMoreLink);
    t.handler("CallBackRateLink", &Helper::CallBackRateLink);
    t.opens_page("CallBackPolicyLink", "privacy");
    t.opens_page("CallBackMoreLink", "developer");
    t.opens_page("CallBackRateLink", "store");
}

namespace {
// A handle instead of a pointer, so that a Helper whose object is gone resolves to null and the
// next one can register.
ObjectHandle instance_object;
}

Helper* Helper::Instance() {
    SceneObject* o = instance_object.get();
    return o ? o->get<Helper>() : nullptr;
}

// The first live Helper keeps the place: a second one changes nothing, and calling this from both
// awake and start is harmless.
void Helper::take_over() {
    if (!Instance()) instance_object = object().handle();
}

// Awake as well as start: the other scripts of the scene call the toolkit from their own start.
void Helper::awake() { take_over(); }
void Helper::start() { take_over(); }

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle by the time the wait ends.
StepScript Helper::after(double seconds, std::function<void()> act) {
    co_await wait(seconds);
    act();
}

void Helper::later(double seconds, std::function<void()> act) { start_script(after(seconds, std::move(act))); }

// Names are looked up when the operation acts, not when it is asked for.
void Helper::PlaySound(const std::string& s_name, double s_time) {
    // The name is captured by copy, since the caller's string may be gone when the delay is over.
    later(s_time, [this, s_name] { play_sound_if_silent(find(s_name)); });
}

void Helper::StopSound(const std::string& s_name, double s_time) {
    later(s_time, [this, s_name] { stop_sound(find(s_name)); });
}

void Helper::PlayParticle(const std::string& p_name, double p_time) {
    later(p_time, [this, p_name] { play_particles(find(p_name)); });
}

void Helper::StopParticle(const std::string& p_name, double p_time) {
    later(p_time, [this, p_name] { stop_particles(find(p_name)); });
}

// Acts at once and copies the position a single time; the object does not follow the target
// afterwards.
void Helper::SetParticlePosition(const std::string& ObjectName, const std::string& TargetObjectName) {
    find(ObjectName).set_position(find(TargetObjectName).position());
}

// The object is looked up now and only the movement is delayed, so it must already exist at the
// call, unlike in the operations built on later.
void Helper::MoveObject(const std::string& name, double posX, double posY, double time, double delay) {
    tweens().move_local(find(name), {posX, posY, 0}, time).ease(Ease::Linear).delay(delay);
}

void Helper::MoveObjectX(const std::string& name, double posX, double time, double delay) {
    tweens().move_local_x(find(name), posX, time).ease(Ease::Linear).delay(delay);
}

// Unlike the other two moves this one eases with OutBack, so it runs a little past posY before
// settling there.
void Helper::MoveObjectY(const std::string& name, double posY, double time, double delay) {
    tweens().move_local_y(find(name), posY, time).ease(Ease::OutBack).delay(delay);
}

void Helper::SetScale(const std::string& g_name, double scaleX, double scaleY, double time, double setDelay) {
    tweens().scale(find(g_name), Vec3{scaleX, scaleY, 0}, time).delay(setDelay);
}

// Shows and hides by scale alone, leaving the object's active state untouched.
void Helper::IndicationOn(const std::string& name) { find(name).set_local_scale({1, 1, 0}); }

void Helper::IndicationOff(const std::string& name) { find(name).set_local_scale({0, 0, 0}); }

void Helper::SetSortingOrder(const std::string& s_name, int SortingOrder, double s_time) {
    later(s_time, [this, s_name, SortingOrder] {
        SceneObject& o = find(s_name);
        if (Sprite* s = o.sprite()) s->order = SortingOrder;
        else log().error_once("Helper|sprite|" + s_name, "\"" + s_name + "\" has no sprite");
    });
}

// A switch after a delay, not a fade: SetAlphaColor(name, 2, 0.5) waits two seconds, then sets
// half opacity in one step. The tint is replaced whole, so any earlier colour becomes white.
void Helper::SetAlphaColor(const std::string& name, double time, double alpha) {
    later(time, [this, name, alpha] {
        SceneObject& o = find(name);
        if (Sprite* s = o.sprite()) s->tint = {1, 1, 1, alpha};
        else if (Image* im = o.image()) im->tint = {1, 1, 1, alpha};
        else log().error_once("Helper|sprite|" + name, "\"" + name + "\" has no sprite");
    });
}

void Helper::SetMeshRenderer(const std::string& g_name, bool flag) {
    SceneObject& o = find(g_name);
    // A label takes precedence, so on an object with both the sprite is left as it was; with
    // neither, nothing happens and nothing is logged.
    if (Label* l = o.label()) l->enabled = flag;
    else if (Sprite* s = o.sprite()) s->enabled = flag;
}

void Helper::enable_disable_collider(const std::string& name, bool flag, double time) {
    later(time, [this, name, flag] {
        if (HitBox* h = find(name).hitbox()) h->enabled = flag;
        else log().error_once("Helper|hitbox|" + name, "\"" + name + "\" has no hit box");
    });
}

void Helper::enable_disable_objects(SceneObject& go, bool flag, double time) {
    // The object may be destroyed during the delay, so the closure keeps a handle and does nothing
    // if it no longer resolves.
    ObjectHandle h = go.handle();
    later(time, [h, flag] {
        if (SceneObject* o = h.get()) o->set_active(flag);
    });
}

// The pages are the run's configured ones, behind the grown-ups' gate.
void Helper::CallBackPolicyLink() {
    // The address is fetched for the log line only; open_page is given the page name, the same one
    // declared in the table above.
    log().debug("[Helper] Privacy Policy Link {" + game().page_addresses().get("privacy") + "}");
    open_page("privacy");
}

void Helper::CallBackMoreLink() {
    log().debug("[Helper] More Games Link {" + game().page_addresses().get("developer") + "}");
    open_page("developer");
}

void Helper::CallBackRateLink() { open_page("store"); }
