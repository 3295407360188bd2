#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/handle.h"
#include "platform/scene/types.h"

namespace tinsel {

/// Marks the root of the screen overlay: 1280 x 720 overlay units, origin at the centre, y up.
/// Every descendant is positioned in overlay units and drawn over the world.
struct Canvas {
    Vec2 size{1280, 720};
};

/// An overlay picture. `fill` cuts it horizontally from the left (0..1).
struct Image {
    std::string asset;
    Vec2 size{100, 100};      ///< overlay units at scale 1 (1 SVG px = 1 unit)
    Color tint;
    double fill = 1;
    bool enabled = true;      ///< drawn when enabled
    bool blocks_pointer = false;  ///< a panel that swallows presses meant for what lies behind
};

struct Label {
    std::string text;
    double font_size = 40;    ///< overlay units
    Color color{0.2, 0.1, 0.25, 1};
    bool enabled = true;
    Vec2 size{400, 60};       ///< layout box, overlay units
};

/// A handler bound by name in a scene file: the handler `handler` of the behaviour on `target`.
struct HandlerBinding {
    std::string target_path;
    std::string handler;
    nlohmann::json args = nlohmann::json::array();
    ObjectHandle target;      ///< resolved at load
};

/// A control that fires its handlers on release inside it, while enabled. In the overlay its
/// area is its Image (or `size`); in the world it is its object's HitBox.
struct Button {
    bool enabled = true;
    /// A step button: firing disables it, so a second tap does nothing until its step
    /// enables it again.
    bool once = false;
    /// Locked: a press never fires it; it answers with a shake and a soft "no" instead.
    bool locked = false;
    Vec2 size{0, 0};          ///< overlay area when it has no Image; 0 = use the Image
    std::vector<HandlerBinding> on_click;
    std::vector<std::function<void()>> listeners;  ///< added by code
    bool held = false;        ///< pressed while live and not yet released
    /// Squished and shaded under the finger: only a live button looks pressable.
    bool drawn_pressed() const { return held && enabled && !locked; }
};

/// A clipped vertical list. `position` 1 = top, 0 = bottom; the content is the object's children.
/// A finger drags it from anywhere inside: its gaps at once, its items once the press has moved
/// past `scroll_slop` (then the item selects nothing).
struct ScrollView {
    Vec2 size{400, 400};      ///< viewport, overlay units
    double content_height = 400;
    double position = 1;
    /// Presses that went down on the view or its content: code moving the list by itself stops
    /// when this changes, so a list never slides away under a finger.
    std::uint64_t touches = 0;
};

}  // namespace tinsel
