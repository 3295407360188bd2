#pragma once
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// The drink machine of the kitchens that pour glasses: the glass pictures and the machine
/// whose children 0, 1, 2 are the pouring effects over "Glass1" to "Glass3".
class DrinkManager : public tinsel::Behaviour {
public:
    std::vector<tinsel::AssetRef> Glass;  ///< 0 empty, 1 full, 2 full of the third kind
    tinsel::ObjectRef DrinkMachine;
};
