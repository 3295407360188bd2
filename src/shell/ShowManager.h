#pragma once
#include <cstdint>

#include "platform/game/game.h"

/// Run-wide count of promotional objects enabled since one was last shown; never stored.
class ShowManager : public tinsel::RunObject {
public:
    static ShowManager& Instance();
    std::int32_t counter = 0;
};
