#pragma once
#include <functional>
#include <string_view>

#include "platform/scene/behaviour.h"
#include "platform/scene/handle.h"

class Makeover_Script;

/// The drag shape the makeover tools share: the tool follows the pointer at the offset it was
/// pressed with, and snaps back to its resting place at release (where it was pressed, or, if
/// it was grabbed while sliding in, where that slide ends). The games add what the
/// tool does: its tip box on press, its resting box on release, what its tip treats.
class Makeover_Drag : public tinsel::Behaviour {
public:
    tinsel::Vec3 screenPoint;  ///< never written: pointer positions are taken at depth 0
    tinsel::Vec3 offset;       ///< tool position minus pointer position at press, world units
    tinsel::Vec3 pos;          ///< the tool's resting place at press; it returns there on release
    bool flag = true;
    std::function<void()> ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void awake() override;
    void on_pointer_down(const tinsel::PointerEvent& e) override;
    void on_pointer_drag(const tinsel::PointerEvent& e) override;
    void on_pointer_up(const tinsel::PointerEvent& e) override;

protected:
    virtual void pressed() {}
    /// `p` is the tool's new world position.
    virtual void dragged(tinsel::Vec3 /*p*/) {}
    virtual void released() {}

    /// The scene's makeover script (nullptr in a scene without one).
    Makeover_Script* script() const;
    /// An object by name through the script's cache.
    tinsel::SceneObject& named(std::string_view name) const;
    void set_box(tinsel::Vec2 centre, tinsel::Vec2 size);

private:
    tinsel::Vec3 resting_place();

    tinsel::ObjectHandle script_object_;
};
