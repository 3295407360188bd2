#include "kitchen/GetName.h"

#include "platform/content/registry.h"
#include "platform/scene/scene_object.h"

TINSEL_BEHAVIOUR(GetName, t) {}

// The press comes before the button's release, so the handler reads the name just recorded.
void GetName::on_pointer_down(const tinsel::PointerEvent&) { ObjName = object().name(); }
