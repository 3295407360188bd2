#include "platform/input/overlaps.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"
#include "platform/scene/scene.h"

namespace tinsel {

namespace {
std::int64_t cell_key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }
}  // namespace

void Overlaps::insert_cells(std::uint32_t id) {
    Box& b = boxes_[id];
    b.cells.clear();
    const double x0 = std::floor(b.rect.min.x / cell_), x1 = std::floor(b.rect.max.x / cell_);
    const double y0 = std::floor(b.rect.min.y / cell_), y1 = std::floor(b.rect.max.y / cell_);
    // A box too big (or too far out) for the grid is kept on a short list that every box is
    // tested against, so no size or position can make the grid allocate without bound or
    // cast an infinity to an integer.
    constexpr double far = 1e9;
    const bool fits = x0 >= -far && x1 <= far && y0 >= -far && y1 <= far &&
                      (x1 - x0 + 1) * (y1 - y0 + 1) <= max_cells_per_box;
    if (!fits) {
        b.wide = true;
        wide_.push_back(id);
        return;
    }
    for (auto x = static_cast<std::int64_t>(x0); x <= static_cast<std::int64_t>(x1); ++x)
        for (auto y = static_cast<std::int64_t>(y0); y <= static_cast<std::int64_t>(y1); ++y) {
            auto k = cell_key(x, y);
            grid_[k].push_back(id);
            b.cells.push_back(k);
        }
}

void Overlaps::remove_cells(std::uint32_t id) {
    Box& b = boxes_[id];
    if (b.wide) {
        std::erase(wide_, id);
        b.wide = false;
    }
    for (auto k : b.cells) {
        auto it = grid_.find(k);
        if (it == grid_.end()) continue;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
    }
    b.cells.clear();
}

void Overlaps::unlink(std::uint32_t id) {
    for (auto other : boxes_[id].partners) {
        pairs_.erase(pair_key(id, other));
        auto& o = boxes_[other].partners;
        o.erase(std::remove(o.begin(), o.end(), id), o.end());
    }
    boxes_[id].partners.clear();
}

void Overlaps::update(Scene& scene) {
    dirty_.clear();
    for (auto id : tracked_) boxes_[id].seen = false;
    // One walk down the tree carrying each parent's world matrix, scale and activation, so a
    // box costs one matrix product instead of a walk up its parents (1,500 spots every frame).
    walk_.clear();
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it)
        walk_.push_back({it->get(), Affine{}, {1, 1, 1}, true});
    while (!walk_.empty()) {
        WalkFrame f = walk_.back();
        walk_.pop_back();
        SceneObject& o = *f.object;
        if (o.destroyed() || o.canvas()) continue;  // the overlay has no world hit boxes
        // An inactive subtree holds no live boxes: leaving it unseen ends its overlaps, and its
        // boxes are filed afresh when it becomes active again.
        if (!f.parent_active || !o.active_self()) continue;
        Affine m = f.parent * o.local_matrix();
        Vec3 ls = o.local_scale();
        Vec3 ws{f.parent_scale.x * ls.x, f.parent_scale.y * ls.y, f.parent_scale.z * ls.z};
        bool active = f.parent_active && o.active_self();
        for (auto it = o.children().rbegin(); it != o.children().rend(); ++it)
            walk_.push_back({it->get(), m, ws, active});
        if (!o.hitbox()) continue;
        std::uint32_t id = o.handle().index();
        if (id >= boxes_.size()) boxes_.resize(id + 1);
        Box& b = boxes_[id];
        bool fresh = !b.used;
        if (fresh) {
            b.used = true;
            tracked_.push_back(id);
        }
        if (!fresh && b.handle != o.handle()) {  // slot reused by a new object
            remove_cells(id);
            unlink(id);
            fresh = true;
        }
        b.handle = o.handle();
        b.seen = true;
        Rect r = Rect::from_centre(m.apply(o.hitbox()->centre), {o.hitbox()->size.x * ws.x, o.hitbox()->size.y * ws.y});
        // A box set to NaN by code overlaps nothing until it is set to a number again.
        const bool nan = std::isnan(r.min.x) || std::isnan(r.min.y) || std::isnan(r.max.x) || std::isnan(r.max.y);
        bool live = o.hitbox()->enabled && active && !nan;
        if (fresh || live != b.live || !(r == b.rect)) {
            b.live = live;
            b.rect = r;
            dirty_.push_back(id);
        }
    }
    // Boxes that vanished (object destroyed or inactive, hit box removed) end their overlaps.
    std::erase_if(tracked_, [&](std::uint32_t id) {
        Box& b = boxes_[id];
        if (b.seen) return false;
        remove_cells(id);
        unlink(id);
        b = Box{};
        return true;
    });
    last_tested_ = dirty_.size();
    events_.clear();
    for (auto id : dirty_) {
        remove_cells(id);
        Box& b = boxes_[id];
        if (!b.live) {
            unlink(id);
            continue;
        }
        insert_cells(id);
        scratch_.clear();
        if (b.wide) {
            for (auto other : tracked_)
                if (other != id) scratch_.push_back(other);
        } else {
            for (auto k : b.cells) {
                auto g = grid_.find(k);
                if (g == grid_.end()) continue;
                for (auto other : g->second)
                    if (other != id) scratch_.push_back(other);
            }
            for (auto other : wide_)
                if (other != id) scratch_.push_back(other);
        }
        std::sort(scratch_.begin(), scratch_.end());
        scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
        // Pairs that stopped overlapping end; new ones begin.
        auto& mine = boxes_[id].partners;
        for (std::size_t i = 0; i < mine.size();) {
            std::uint32_t other = mine[i];
            const Box& ob = boxes_[other];
            if (!ob.live || !b.rect.overlaps(ob.rect)) {
                pairs_.erase(pair_key(id, other));
                auto& theirs = boxes_[other].partners;
                theirs.erase(std::remove(theirs.begin(), theirs.end(), id), theirs.end());
                mine[i] = mine.back();
                mine.pop_back();
            } else {
                ++i;
            }
        }
        for (auto other : scratch_) {
            const Box& ob = boxes_[other];
            if (!ob.live || !b.rect.overlaps(ob.rect)) continue;
            if (pairs_.insert(pair_key(id, other)).second) {
                boxes_[id].partners.push_back(other);
                boxes_[other].partners.push_back(id);
                events_.emplace_back(id, other);
            }
        }
    }
    // Events go out after the pass, so handlers may change boxes freely (seen next frame).
    for (auto [a, b] : events_) {
        SceneObject* oa = boxes_[a].handle.get();
        SceneObject* ob = boxes_[b].handle.get();
        auto send = [](SceneObject* self, SceneObject* other) {
            if (!self || !other || !other->hitbox()) return;
            for (std::size_t i = 0; i < self->behaviours().size(); ++i) {
                Behaviour& beh = *self->behaviours()[i];
                if (!beh.removed() && beh.started() && beh.live() && other->hitbox())
                    contain(beh, "on_overlap_begin", [&] { beh.on_overlap_begin(*other->hitbox(), *other); });
            }
        };
        send(oa, ob);
        send(ob, oa);
    }
}

}  // namespace tinsel
