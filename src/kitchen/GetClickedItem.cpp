/*
 * Each pointer-down overwrites one static handle shared by all instances.
 */
#include "kitchen/GetClickedItem.h"

#include "platform/content/registry.h"
#include "platform/scene/scene_object.h"

TINSEL_BEHAVIOUR(GetClickedItem, t) {}

void GetClickedItem::on_pointer_down(const tinsel::PointerEvent&) { ClickedItem = object().handle(); }
