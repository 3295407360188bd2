#pragma once
#include <string>

#include "platform/scene/behaviour.h"

/// A music or effects switch for the menus: a button that flips the stored switch and shows
/// its state as an on or off picture. A scene places an object with a sprite (or overlay
/// image), a button bound to `toggle`, and this behaviour with `kind` "music" or "effects".
/// Its own sound, if it has one, is the click of the switch.
class SoundSwitch : public tinsel::Behaviour {
public:
    std::string kind = "music";

    void start() override;
    void toggle();

    /// True when the switch this object controls is on.
    bool is_on() const;

private:
    void show();
    bool music() const { return kind == "music"; }
};
