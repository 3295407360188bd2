#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/game.h"

// A behaviour for runtime tests: records its hooks and counts handler calls.
class Probe : public tinsel::Behaviour {
public:
    tinsel::ObjectRef target;
    int count = 0;
    int bumps = 0;
    std::vector<std::string> calls;
    static std::vector<std::string>& journal();

    void awake() override { journal().push_back(object().name() + ".awake"); }
    void on_enable() override { journal().push_back(object().name() + ".enable"); }
    void start() override { journal().push_back(object().name() + ".start"); }
    void on_disable() override { journal().push_back(object().name() + ".disable"); }
    void on_destroy() override { journal().push_back(object().name() + ".destroy"); }
    void bump() { ++bumps; }
};
