#pragma once
#include "platform/scene/behaviour.h"

/// On plates, drink holders and fryers: remembers the object pressed last.
class GetClickedItem : public tinsel::Behaviour {
public:
    /// Dead once its scene is left.
    static inline tinsel::ObjectHandle ClickedItem;

    void on_pointer_down(const tinsel::PointerEvent& event) override;
};
