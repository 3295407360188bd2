#pragma once
#include <string_view>

#include "makeover/Makeover_Drag.h"
#include "platform/content/registry.h"

/// A tool's resting hit box (its box while it is not held) and its working sound.
struct SpaResting {
    const char* tool;
    tinsel::Vec2 centre, size;
    const char* sound;
};
/// The row of `tool`; nullptr for a tool without one.
const SpaResting* spa_resting(std::string_view tool);

class Christmas_Spa_Script;
class Animation_Script;

/// Drags a spa tool with the pointer and counts the face spots its tip first touches. The spa
/// script attaches it when the tool's treatment starts and removes it when the treatment ends.
class Christmas_Spa_Drag : public Makeover_Drag {
public:
    void awake() override;
    void on_overlap_begin(tinsel::HitBox& other, tinsel::SceneObject& spot) override;

protected:
    void pressed() override;
    void dragged(tinsel::Vec3 p) override;
    void released() override;

private:
    Christmas_Spa_Script* spa() const;
    Animation_Script* animation() const;
    void place_cucumber(tinsel::SceneObject& target, double x, double y);

    tinsel::ObjectHandle animation_object_;
};
