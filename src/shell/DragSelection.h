#pragma once
#include <functional>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/types.h"

/// Drags its object with the pointer; the background "bg" slides only sideways, within limits.
class DragSelection : public tinsel::Behaviour {
public:
    tinsel::Vec3 screenPoint;  ///< never written: pointer positions are taken at depth 0
    tinsel::Vec3 offset;       ///< object position minus pointer position at the press, world
    tinsel::Vec3 pos;
    bool flag = false;

    /// Notifications fired at press, move and release.
    std::vector<std::function<void()>> ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void on_pointer_down(const tinsel::PointerEvent& e) override;
    void on_pointer_drag(const tinsel::PointerEvent& e) override;
    void on_pointer_up(const tinsel::PointerEvent& e) override;

private:
    static void fire(const std::vector<std::function<void()>>& listeners);
};
