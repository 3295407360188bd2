#pragma once
#include <string>

#include "platform/scene/behaviour.h"

/// The making loading screen: keeps the tune going, slides its bar, asks for an interstitial
/// and opens the making scene that `scene_name` names.
class HM_Makeup_Loading : public tinsel::Behaviour {
public:
    void start() override;
    /// Scene index this screen opens for a destination key, or -1 when it serves none.
    static int scene_for(const std::string& key);

private:
    tinsel::StepScript loading();
};
