#include "platform/input/overlaps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"
#include "platform/scene/scene.h"

namespace tinsel {

namespace {
std::int64_t cell_key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }
}  // namespace

bool Overlaps::cell_range(const Rect& r, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                          std::int32_t& y1) const {
    const double fx0 = std::floor(r.min.x / cell_), fx1 = std::floor(r.max.x / cell_);
    const double fy0 = std::floor(r.min.y / cell_), fy1 = std::floor(r.max.y / cell_);
    // A box too big (or too far out) for the grid is kept on a short list that every box is
    // tested against, so no size or position can make the grid allocate without bound or
    // cast an infinity to an integer.
    constexpr double far = 1e9;
    const bool fits = fx0 >= -far && fx1 <= far && fy0 >= -far && fy1 <= far &&
                      (fx1 - fx0 + 1) * (fy1 - fy0 + 1) <= max_cells_per_box;
    if (!fits) return false;
    x0 = static_cast<std::int32_t>(fx0);
    x1 = static_cast<std::int32_t>(fx1);
    y0 = static_cast<std::int32_t>(fy0);
    y1 = static_cast<std::int32_t>(fy1);
    return true;
}

void Overlaps::insert_cells(std::uint32_t id) {
    Box& b = boxes_[id];
    b.cells.clear();
    if (!cell_range(shapes_[id].rect, b.x0, b.y0, b.x1, b.y1)) {
        b.wide = true;
        wide_.push_back(id);
        return;
    }
    b.gridded = true;
    for (std::int32_t x = b.x0; x <= b.x1; ++x)
        for (std::int32_t y = b.y0; y <= b.y1; ++y) {
            Cell& c = grid_[cell_key(x, y)];
            c.push_back({id, b.x0, b.y0});
            b.cells.push_back(&c);
        }
}

void Overlaps::remove_cells(std::uint32_t id) {
    Box& b = boxes_[id];
    if (b.wide) {
        std::erase(wide_, id);
        b.wide = false;
    }
    for (Cell* c : b.cells) std::erase_if(*c, [id](const Entry& e) { return e.id == id; });
    b.cells.clear();
    b.gridded = false;
}

void Overlaps::unlink(std::uint32_t id) {
    for (auto other : boxes_[id].partners) {
        --pair_count_;
        auto& o = boxes_[other].partners;
        o.erase(std::remove(o.begin(), o.end(), id), o.end());
    }
    boxes_[id].partners.clear();
}

void Overlaps::drop(std::uint32_t id) {
    remove_cells(id);
    unlink(id);
    bool queued = boxes_[id].queued;  // cleared with its dirty_ entry, at the compaction
    boxes_[id] = Box{};
    boxes_[id].queued = queued;
    shapes_[id] = Shape{};
    compact_ = true;
}

// Files the boxes of one moved object's subtree: each gets its world rectangle again and is
// marked dirty if that, its enabled state or its activation changed. The ancestors' products
// are taken root first, as a walk from the roots would, so the rectangles are the same bits.
void Overlaps::file_subtree(SceneObject& top) {
    chain_.clear();
    for (const SceneObject* p = top.parent(); p; p = p->parent()) chain_.push_back(p);
    Affine m{};
    Vec3 ws{1, 1, 1};
    bool world = true;
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        const SceneObject& p = **it;
        if (p.canvas() || !p.active_self()) world = false;
        m = m * p.local_matrix();
        Vec3 ls = p.local_scale();
        ws = {ws.x * ls.x, ws.y * ls.y, ws.z * ls.z};
    }
    walk_.clear();
    walk_.push_back({&top, m, ws, world});
    while (!walk_.empty()) {
        WalkFrame f = walk_.back();
        walk_.pop_back();
        SceneObject& o = *f.object;
        o.clear_moved();
        const SceneObject& co = o;  // looking only: mutable access would file it again
        if (co.destroyed()) continue;
        // The overlay has no world hit boxes, and an inactive subtree holds no live ones: their
        // boxes end their overlaps now and are filed afresh when they come back.
        bool in_world = f.parent_active && !co.canvas() && co.active_self();
        Affine om = in_world ? f.parent * co.local_matrix() : Affine{};
        Vec3 ls = co.local_scale();
        Vec3 ows{f.parent_scale.x * ls.x, f.parent_scale.y * ls.y, f.parent_scale.z * ls.z};
        for (auto it = co.children().rbegin(); it != co.children().rend(); ++it)
            walk_.push_back({it->get(), om, ows, in_world});
        std::uint32_t id = co.handle().index();
        bool held = id < boxes_.size() && boxes_[id].used;
        if (held && boxes_[id].handle != co.handle()) {  // slot reused by a new object
            drop(id);
            held = false;
        }
        if (!in_world || !co.hitbox()) {
            if (held) drop(id);
            continue;
        }
        if (id >= boxes_.size()) {
            boxes_.resize(id + 1);
            shapes_.resize(id + 1);
        }
        Box& b = boxes_[id];
        Shape& shape = shapes_[id];
        bool fresh = !held;
        if (fresh) {
            b.used = true;
            tracked_.push_back(id);
        }
        b.handle = co.handle();
        const HitBox& h = *co.hitbox();
        Rect r = Rect::from_centre(om.apply(h.centre), {h.size.x * ows.x, h.size.y * ows.y});
        // A box set to NaN by code overlaps nothing until it is set to a number again.
        const bool nan = std::isnan(r.min.x) || std::isnan(r.min.y) || std::isnan(r.max.x) || std::isnan(r.max.y);
        bool live = h.enabled && !nan;
        if (fresh || live != shape.live || !(r == shape.rect)) {
            shape.live = live;
            shape.rect = r;
            if (!b.queued) {
                b.queued = true;
                dirty_.push_back(id);
            }
        }
    }
}

void Overlaps::update(Scene& scene) {
    dirty_.clear();
    // Only what was filed as moved is looked at; a destroyed object's boxes go with it (swept
    // on the frames after a destroy only).
    if (scene.take_destroyed())
        for (auto id : tracked_)
            if (!boxes_[id].handle.get()) drop(id);
    scene.take_moved(moved_);
    for (ObjectHandle handle : moved_) {
        SceneObject* o = handle.get();
        if (o && o->moved()) file_subtree(*o);  // not moved: covered by an ancestor's walk
    }
    if (compact_) {
        std::erase_if(tracked_, [&](std::uint32_t id) { return !boxes_[id].used; });
        std::erase_if(dirty_, [&](std::uint32_t id) {
            if (boxes_[id].used) return false;
            boxes_[id].queued = false;
            return true;
        });
        compact_ = false;
    }
    // In file order, as a walk of the whole tree would meet them: events go out in that order.
    if (dirty_.size() > 1) {
        scene.number_tree();
        auto order = [&](std::uint32_t id) {
            const SceneObject* o = boxes_[id].handle.get();
            return o ? o->tree_order() : UINT32_MAX;
        };
        std::sort(dirty_.begin(), dirty_.end(), [&](std::uint32_t a, std::uint32_t b) { return order(a) < order(b); });
    }
    for (auto id : dirty_) boxes_[id].queued = false;
    last_tested_ = dirty_.size();
    events_.clear();
    for (auto id : dirty_) {
        Box& b = boxes_[id];
        const Shape& shape = shapes_[id];
        if (!shape.live) {
            remove_cells(id);
            unlink(id);
            continue;
        }
        // A box that stays in the same cells keeps its entries: only the rectangle moved.
        std::int32_t x0, y0, x1, y1;
        if (!(b.gridded && cell_range(shape.rect, x0, y0, x1, y1) && x0 == b.x0 && y0 == b.y0 &&
              x1 == b.x1 && y1 == b.y1)) {
            remove_cells(id);
            insert_cells(id);
        }
        const Rect rect = shape.rect;
        // The boxes it overlaps now, into scratch_[0, hits): it only grows, so the branch-free
        // loop can write a slot for every entry and keep the hits.
        std::size_t hits = 0;
        auto room = [&](std::size_t more) {
            if (scratch_.size() < hits + more) scratch_.resize(std::max(hits + more, 2 * scratch_.size()));
        };
        auto meet = [&](std::uint32_t other) {
            const Shape& o = shapes_[other];
            if (other != id && o.live && rect.overlaps(o.rect)) {
                room(1);
                scratch_[hits++] = other;
            }
        };
        if (b.wide) {
            for (auto other : tracked_) meet(other);
        } else {
            // Most entries are near misses: no branch per entry.
            std::size_t k = 0;
            for (std::int32_t x = b.x0; x <= b.x1; ++x)
                for (std::int32_t y = b.y0; y <= b.y1; ++y) {
                    const Cell& c = *b.cells[k++];
                    room(c.size());
                    std::uint32_t* out = scratch_.data();
                    for (const Entry& e : c) {
                        const Shape& o = shapes_[e.id];
                        const bool first = (x == b.x0 || x == e.x0) & (y == b.y0 || y == e.y0);
                        const bool hit = first & (e.id != id) & (rect.min.x < o.rect.max.x) &
                                         (o.rect.min.x < rect.max.x) & (rect.min.y < o.rect.max.y) &
                                         (o.rect.min.y < rect.max.y) & o.live;
                        out[hits] = e.id;
                        hits += hit;
                    }
                }
            for (auto other : wide_) meet(other);
        }
        std::sort(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(hits));
        // Pairs that stopped overlapping end; new ones begin.
        auto& mine = boxes_[id].partners;
        if (++mark_stamp_ == 0) {  // wrapped: no mark may look current
            for (Box& x : boxes_) x.mark = 0;
            mark_stamp_ = 1;
        }
        for (std::size_t i = 0; i < mine.size();) {
            std::uint32_t other = mine[i];
            const Shape& ob = shapes_[other];
            if (!ob.live || !rect.overlaps(ob.rect)) {
                --pair_count_;
                auto& theirs = boxes_[other].partners;
                theirs.erase(std::remove(theirs.begin(), theirs.end(), id), theirs.end());
                mine[i] = mine.back();
                mine.pop_back();
            } else {
                boxes_[other].mark = mark_stamp_;
                ++i;
            }
        }
        for (std::size_t h = 0; h < hits; ++h) {
            std::uint32_t other = scratch_[h];
            // The partner lists are the pairs (a few each): no node allocated per pair.
            if (boxes_[other].mark != mark_stamp_) {
                ++pair_count_;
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
            // Looking only: the box is filed for the next pass when a handler is handed it.
            if (!self || !other || !std::as_const(*other).hitbox()) return;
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
