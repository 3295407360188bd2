#include "probe.h"

std::vector<std::string>& Probe::journal() {
    static std::vector<std::string> j;
    return j;
}

TINSEL_BEHAVIOUR(Probe, t) {
    t.field("target", &Probe::target);
    t.field("targets", &Probe::targets);
    t.field("art", &Probe::art);
    t.field("count", &Probe::count);
    t.handler("bump", &Probe::bump);
    t.handler("add", &Probe::add);
    t.handler("ask_missing", &Probe::ask_missing);
    t.handler("reward", &Probe::reward);
    t.handler("go", &Probe::go);
    t.loads_named_in_scene_file();
}

TINSEL_BEHAVIOUR(Follower, t) {}
TINSEL_BEHAVIOUR(Stamp, t) {}
TINSEL_BEHAVIOUR(Router, t) { t.loads({1, 2, 9}); }
TINSEL_BEHAVIOUR(Gatekeeper, t) {}
TINSEL_BEHAVIOUR(Stray, t) { t.handler("leave", &Stray::leave); }

TINSEL_BEHAVIOUR(Thrower, t) {
    t.field("in", &Thrower::in);
    t.handler("explode", &Thrower::explode);
    t.handler("take", &Thrower::take);
}

void Thrower::maybe(const std::string& hook) const {
    if (in == hook) throw std::runtime_error("boom in " + hook);
}

void Thrower::start() {
    maybe("start");
    if (in == "step script") start_script(fail_later());
    if (in == "tween") tweens().scale(object(), 2, 0.1).on_complete([this] { maybe("tween"); });
    if (in == "repeating") invoke_repeating("tick", 0.1, 0.1, [this] { maybe("repeating"); });
}

tinsel::StepScript Thrower::fail_later() {
    // The wait puts the throw in a resumed script, 0.1 s later, and not inside the start() that
    // launched it.
    co_await tinsel::wait(0.1);
    maybe("step script");
}

TINSEL_BEHAVIOUR(Spender, t) { t.handler("spend", &Spender::spend); }
TINSEL_BEHAVIOUR(Mover, t) {
    t.field("after", &Mover::after);
    t.field("to", &Mover::to);
    t.loads_named_in_scene_file();
}
