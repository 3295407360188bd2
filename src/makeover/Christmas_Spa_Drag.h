#pragma once
#include <functional>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

class Christmas_Spa_Script;
class Animation_Script;

/// Drags a spa tool with the pointer and counts the face spots its tip first touches. The spa
/// script attaches it when the tool's treatment starts and removes it when the treatment ends.
class Christmas_Spa_Drag : public tinsel::Behaviour {
public:
    tinsel::Vec3 screenPoint;  ///< never written: pointer positions are taken at depth 0
    tinsel::Vec3 offset;       ///< tool position minus pointer position at press, world units
    tinsel::Vec3 pos;          ///< where the tool was pressed; it returns there on release
    bool flag = true;
    std::function<void()> ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void awake() override;
    void on_pointer_down(const tinsel::PointerEvent& e) override;
    void on_pointer_drag(const tinsel::PointerEvent& e) override;
    void on_pointer_up(const tinsel::PointerEvent& e) override;
    void on_overlap_begin(tinsel::HitBox& other, tinsel::SceneObject& spot) override;

private:
    Christmas_Spa_Script* spa() const;
    Animation_Script* animation() const;
    tinsel::SceneObject& named(std::string_view name) const;
    void set_box(tinsel::Vec2 centre, tinsel::Vec2 size);
    void place_cucumber(tinsel::SceneObject& target, double x, double y);

    tinsel::ObjectHandle spa_object_, animation_object_;
};
