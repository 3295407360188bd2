#pragma once
#include <string>

#include "platform/scene/behaviour.h"

namespace tinsel {
struct Sound;
class Scene;
}

/// Keeps the background tune's object alive across scene loads, so one tune plays on. A later
/// scene's own copy steps aside for the one already playing. A scene of another family names
/// another tune in its own "Bg_Sound" (with this script or without it, anywhere in the
/// scene): the survivor takes that tune up from its start; the same tune plays on untouched.
class BgSoundScript : public tinsel::Behaviour {
public:
    void awake() override;
    void start() override;
    void update() override;

private:
    /// True (and this object destroyed) when another object already carries the tune.
    bool give_way_to_survivor();
    void take_up(const tinsel::Sound& scene_tune);

    const tinsel::Scene* seen_scene_ = nullptr;
    std::string seen_name_;
};
