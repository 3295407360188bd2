#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// What the four makeover scripts share: objects looked up once by name, the button and win
/// sounds, the enter chime, slides, the lit and spent looks of step buttons, the panels'
/// auto-scroll and the camera's stepped zoom.
class Makeover_Script : public tinsel::Behaviour {
public:
    /// A scene object by name, looked up once: tools ask for the same few objects every frame
    /// and a scene-wide search over hundreds of spots is not free.
    tinsel::SceneObject& named(std::string_view name);

    void button_sound_play();
    void win_sound_play();

protected:
    tinsel::StepScript enter_sound();
    /// A local move over 0.3 s with the default ease.
    void slide(std::string_view name, double x, double y);
    /// White look (image or sprite) and its button enabled.
    void light(std::string_view button);
    /// Black at alpha 160 of 255: a step done.
    void spend(std::string_view button);
    void disable(std::string_view button);
    void enable(std::string_view button);

    /// Half a second after a panel opens, its list scrolls once from `start` to `end`.
    tinsel::StepScript AutoScroll(tinsel::ObjectHandle view, double start, double end, double duration);
    /// Glides the camera to `local`, then steps its zoom by 0.05 towards `level` 80 times, 0.01 s
    /// apart: `up` raises it while it is at most the level, otherwise it is lowered while above.
    tinsel::StepScript camera_focus(tinsel::ObjectHandle camera, tinsel::Vec3 local, double level, bool up);

private:
    std::map<std::string, tinsel::ObjectHandle, std::less<>> cache_;
};

/// Sets the tint of an object's overlay image, or else of its sprite.
void set_look(tinsel::SceneObject& object, tinsel::Color tint);
