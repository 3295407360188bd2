#pragma once
#include <string_view>

#include "makeover/Makeover_Drag.h"
#include "platform/content/registry.h"

class Christmas_Nails_Script;

/// Drags a nail-salon tool: only its tip works while it is held, and what the tip first
/// touches is cleaned, clipped, picked off or painted. The nails script attaches it when the
/// tool's step starts and removes it when the step is done.
class Christmas_Nails_Drag : public Makeover_Drag {
public:
    void on_overlap_begin(tinsel::HitBox& other, tinsel::SceneObject& thing) override;

    /// The hit box a tool has at rest (centre (0, 0)).
    static tinsel::Vec2 resting_size(std::string_view tool);

    /// Where the pointing hand's fingertip goes on a tool waiting to be picked up (from the
    /// tool's position) and how far the hand is turned from pointing up (degrees, anticlockwise).
    struct Pointing {
        tinsel::Vec2 at;
        double angle;
    };
    static const Pointing* pointing(std::string_view tool);

protected:
    void pressed() override;
    void released() override;

private:
    Christmas_Nails_Script* nails() const;
    void pick_off(tinsel::SceneObject& tip);
};
