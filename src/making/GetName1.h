#pragma once
#include "platform/scene/behaviour.h"

/// On every shelf item of the market: remembers the item the pointer last pressed.
class GetName1 : public tinsel::Behaviour {
public:
    /// The item last pressed, class-wide; dead once its scene is left.
    static inline tinsel::ObjectHandle clickedCardName;

    void on_pointer_down(const tinsel::PointerEvent& event) override;
};
