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
}

TINSEL_BEHAVIOUR(Follower, t) {}
TINSEL_BEHAVIOUR(Stamp, t) {}
TINSEL_BEHAVIOUR(Router, t) { t.loads({1, 2, 9}); }
TINSEL_BEHAVIOUR(Gatekeeper, t) {}
