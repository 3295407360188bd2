#pragma once
#include "platform/scene/behaviour.h"

/// Keeps the background tune's object alive across scene loads, so one tune plays on. A later
/// scene's own copy steps aside for the one already playing.
class BgSoundScript : public tinsel::Behaviour {
public:
    void awake() override;
    void start() override;

private:
    /// True (and this object destroyed) when another object already carries the tune.
    bool give_way_to_survivor();
};
