#pragma once
#include <string>

#include "platform/scene/behaviour.h"

/// On padlocks and kitchen choice buttons: remembers the name of the object pressed last, so
/// the handler bound to the same tap knows which one it was.
class GetName : public tinsel::Behaviour {
public:
    static inline std::string ObjName;

    void on_pointer_down(const tinsel::PointerEvent& event) override;
};
