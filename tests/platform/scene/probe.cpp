#include "probe.h"

std::vector<std::string>& Probe::journal() {
    static std::vector<std::string> j;
    return j;
}

TINSEL_BEHAVIOUR(Probe, t) {
    t.field("target", &Probe::target);
    t.field("count", &Probe::count);
    t.handler("bump", &Probe::bump);
}
