#pragma once
#include "making/DragEvent.h"
#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// A plain drag: the object follows the finger and goes straight back when let go. Scenes put
/// it on a bowl that BowlMixingAnimation sends away when the mixing is done.
class Drag : public tinsel::Behaviour {
public:
    tinsel::Vec3 screenPoint;  ///< depth 0: pointer positions convert at z = 0
    tinsel::Vec3 offset;       ///< object minus pointer, taken at press
    DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    tinsel::Vec3 pos;          ///< where the press picked the object up

    void on_pointer_down(const tinsel::PointerEvent& event) override;
    void on_pointer_drag(const tinsel::PointerEvent& event) override;
    void on_pointer_up(const tinsel::PointerEvent& event) override;
};
