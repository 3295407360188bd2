/*
 * Draws a count as a row or two of heart pictures under the counter object. Each call updates the
 * hidden label text, then reuses, creates or hides hearts by name, so it can be repeated with any
 * new count or target.
 */
#include "kitchen/heart_meter.h"

#include <algorithm>

#include "kitchen/kitchen_ops.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sprite_assets.h"

using namespace tinsel;

std::string heart_pip_name(int i) { return "HeartPip" + std::to_string(i); }

namespace {
constexpr int max_pips = 10;  // the hardest level's target is 9
constexpr double area_w = 112, area_h = 50;  // the plaque's free part, overlay units

SceneObject* child_named(SceneObject& o, const std::string& name) {
    for (auto& c : o.children())
        if (c->name() == name && !c->destroyed()) return c.get();
    return nullptr;
}
}  // namespace

void show_hearts(Behaviour& b, SceneObject& counter, int hearts, int target) {
    set_text(b, counter, std::to_string(hearts) + "/" + std::to_string(target));
    Label* label = counter.label();
    // A counter without a label gets no hearts either; set_text has already reported it.
    if (!label) return;
    label->enabled = false;
    // Limits only the hearts drawn; the label text above keeps the target as given.
    target = std::clamp(target, 0, max_pips);
    const int rows = target > 5 ? 2 : 1;
    const int per_row = rows == 2 ? (target + 1) / 2 : std::max(target, 1);
    // The largest square that fits both ways, at most 30. Target 7 gives 2 rows of up to 4, so the
    // size is min(30, 112 / 4, 50 / 2) = 25. A target of 0 counts as one per row, which avoids
    // dividing by zero.
    const double size = std::min({30.0, area_w / per_row, area_h / rows});
    for (int i = 1; i <= max_pips; ++i) {
        SceneObject* pip = child_named(counter, heart_pip_name(i));
        if (i > target) {
            if (pip) pip->set_active(false);
            continue;
        }
        if (!pip) {
            pip = &b.scene().create(heart_pip_name(i), &counter);
            pip->add_image();
        }
        pip->set_active(true);
        set_sprite_asset(*pip, i <= hearts ? "Kitchen/HeartPip_Full" : "Kitchen/HeartPip_Empty");
        if (Image* im = pip->image()) im->size = {size * 0.92, size * 0.92};
        const int row = (i - 1) / per_row, col = (i - 1) % per_row;
        // The last row takes what is left and is centred by its own count: for target 7 it holds 7
        // - 4 = 3 hearts at x = -25, 0 and 25.
        const int in_row = row == rows - 1 ? target - row * per_row : per_row;
        pip->set_local_position({(col - (in_row - 1) / 2.0) * size, rows == 2 ? (0.5 - row) * size : 0, 0});
    }
}
