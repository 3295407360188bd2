#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/services/ads.h"

// Behaviours for runtime tests, registered like game scripts so scene files can use them.

// Records its hooks in a shared journal ("Name.hook") and counts handler calls.
class Probe : public tinsel::Behaviour {
public:
    tinsel::ObjectRef target;
    std::vector<tinsel::ObjectRef> targets;
    tinsel::AssetRef art;
    int count = 0;
    int bumps = 0;
    int updates = 0;
    std::vector<int> amounts;
    static std::vector<std::string>& journal();

    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void on_pointer_down(const tinsel::PointerEvent&) override { note("down"); }
    void on_pointer_drag(const tinsel::PointerEvent&) override { note("drag"); }
    void on_pointer_up(const tinsel::PointerEvent&) override { note("up"); }
    void on_overlap_begin(tinsel::HitBox&, tinsel::SceneObject& other) override { note("overlap:" + other.name()); }
    // Handlers leave a trace in the tag so .play scripts can see them.
    void bump() { object().set_tag("bumped" + std::to_string(++bumps)); }
    void add(int amount) {
        amounts.push_back(amount);
        int sum = 0;
        for (int a : amounts) sum += a;
        object().set_tag("added" + std::to_string(sum));
    }
    void ask_missing() {
        find("NoSuchObject");
        find("NoOtherObject");
    }
    void go(std::string scene) { scenes().load(scene); }
    void reward() {
        ads().show_rewarded([this](bool watched) { object().set_tag(watched ? "rewarded" : "abandoned"); });
    }

private:
    void note(const std::string& hook) { journal().push_back(object().name() + "." + hook); }
};

// Keeps its object under the pointer while pressed, at the offset of the press.
class Follower : public tinsel::Behaviour {
public:
    void on_pointer_down(const tinsel::PointerEvent& e) override { offset_ = object().position().xy() - e.world; }
    void on_pointer_drag(const tinsel::PointerEvent& e) override { object().set_position(e.world + offset_); }

private:
    tinsel::Vec2 offset_;
};

// A loading screen's stand-in: declares a route table of scene indices and loads nothing.
class Router : public tinsel::Behaviour {};

// A loading screen given a key it does not know: says so when it starts.
class Gatekeeper : public tinsel::Behaviour {
public:
    void start() override { log().error("Gatekeeper: no scene for the destination key \"\""); }
};

// Leads to the lobby without declaring it.
class Stray : public tinsel::Behaviour {
public:
    void leave() { scenes().load("Lobby"); }
};

// A spot that switches its hit box off when something first touches it.
class Stamp : public tinsel::Behaviour {
public:
    void on_overlap_begin(tinsel::HitBox&, tinsel::SceneObject&) override { object().hitbox()->enabled = false; }
};

// Throws from the hook named in `in` ("awake", "start", "update", "on_pointer_down",
// "on_overlap_begin", "handler",
// "step script", "tween", "repeating"), once or every time it runs; counts its updates after.
class Thrower : public tinsel::Behaviour {
public:
    Thrower() = default;
    explicit Thrower(std::string hook) : in(std::move(hook)) {}
    std::string in;
    int updates = 0;
    void awake() override { maybe("awake"); }
    void start() override;
    void update() override {
        ++updates;
        maybe("update");
    }
    void on_pointer_down(const tinsel::PointerEvent&) override { maybe("on_pointer_down"); }
    void on_overlap_begin(tinsel::HitBox&, tinsel::SceneObject&) override { maybe("on_overlap_begin"); }
    void explode() { maybe("handler"); }
    void take(int) {}

private:
    void maybe(const std::string& hook) const;
    tinsel::StepScript fail_later();
};

// Spends five coins a press, with no check that there are any.
class Spender : public tinsel::Behaviour {
public:
    void spend() { settings().set_int("coin", settings().get_int("coin") - 5); }
};

// Loads scene `to` `after` seconds after it starts: a timer that moves on.
class Mover : public tinsel::Behaviour {
public:
    double after = 1;
    std::string to;
    void start() override {
        invoke_repeating("move_on", after, 0, [this] { scenes().load(to); });
    }
};
