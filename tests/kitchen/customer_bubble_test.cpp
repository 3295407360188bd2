#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kitchen_game.h"
#include "platform/input/frame.h"

using namespace tinsel;

namespace {

// The order bubble with its bar and slots, as drawn: every sprite under it.
void grow(Rect& r, const SceneObject& o) {
    if (o.sprite()) {
        const Rect s = o.sprite_bounds();
        r.min.x = std::min(r.min.x, s.min.x); r.min.y = std::min(r.min.y, s.min.y);
        r.max.x = std::max(r.max.x, s.max.x); r.max.y = std::max(r.max.y, s.max.y);
    }
    for (std::size_t i = 0; const SceneObject* c = o.child(i); ++i) grow(r, *c);
}

Rect drawn(const SceneObject& bubble) {
    const Vec2 at = bubble.position().xy();
    Rect r{at, at};
    grow(r, bubble);
    return r;
}

bool inside(const Rect& r, const Rect& frame) {
    return r.min.x >= frame.min.x && r.max.x <= frame.max.x && r.min.y >= frame.min.y && r.max.y <= frame.max.y;
}

}  // namespace

// Each customer is called to its counter place and, with a short patience, sent away again;
// whenever its bubble shows at all, the whole of it is inside the frame (the same 16:9 frame on
// every window shape), and it does show at the counter.
TEST(CustomerBubbles, EveryShownBubbleLiesInsideTheFrameInEveryKitchen) {
    for (const char* scene : {"DonutKitchen", "Burger", "FishKitchen", "PizzaKitchen"}) {
        SCOPED_TRACE(scene);
        KitchenGame k(scene, "");
        k.customers().cancel_invoke("CallCustomer");
        k.counter().barTime = 8;
        const Rect frame = Frame::world_rect(k.game->scene());
        bool seen_at_counter[4] = {};
        int out = 0;
        for (int frame_no = 0; frame_no < 60 * 20; ++frame_no) {
            if (frame_no % 60 == 0 && frame_no < 4 * 60) k.customers().CallCustomer();
            k.frames(1);
            for (int n = 1; n <= 4; ++n) {
                const SceneObject& customer = k.obj("Character" + std::to_string(n));
                const SceneObject& bubble = k.obj("C" + std::to_string(n) + "_Order");
                if (bubble.local_scale().x == 0) continue;
                const Rect r = drawn(bubble);
                if (!inside(r, frame) && out++ < 3)
                    ADD_FAILURE() << "Character" << n << " at x " << customer.local_position().x << ": bubble "
                                  << r.min.x << ".." << r.max.x << " x " << r.min.y << ".." << r.max.y
                                  << " leaves the frame " << frame.min.x << ".." << frame.max.x;
                const double place = k.customers().CustomerPlaceHolder[n - 1];
                if (std::abs(customer.local_position().x - place) < 1e-9 && std::abs(bubble.local_scale().x - 0.6) < 1e-9)
                    seen_at_counter[n - 1] = true;
            }
        }
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(seen_at_counter[n - 1]) << "Character" << n << " never showed its order";
        EXPECT_EQ(k.obj("Character4").local_position().x, -15);  // all of them came and went
        EXPECT_EQ(k.game->log().error_count(), 0);
    }
}
