#include "platform/scene/overlaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"
#include "platform/scene/scene.h"

namespace tinsel {

namespace {
std::int64_t cell_key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }
// World units round the stage (at the scene's own zoom) whose cells are made at the first filing.
constexpr double stage_margin = 1;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr Rect nowhere{{nan, nan}, {nan, nan}};
// Two lanes, as the compiler's vector extension (SSE2 on x86-64, SIMD or scalar elsewhere).
using Duo = double __attribute__((vector_size(16)));
using Lanes = std::int64_t __attribute__((vector_size(16)));  // a comparison's lanes: 0 or -1
Duo load(const double* lanes) {
    Duo d;
    std::memcpy(&d, lanes, sizeof d);
    return d;
}
}  // namespace

void Overlaps::set_rect(Ref ref, const Rect& r) {
    Block& b = ref.cell->blocks[ref.slot / 4];
    const std::uint32_t l = ref.slot % 4;
    b.min_x[l] = r.min.x, b.max_x[l] = r.max.x, b.min_y[l] = r.min.y, b.max_y[l] = r.max.y;
}

// Order within a cell does not matter: the hits are sorted.
void Overlaps::remove_entry(Cell& c, std::uint32_t slot) {
    const std::uint32_t last = c.count - 1;
    Block& lb = c.blocks[last / 4];
    const std::uint32_t ll = last % 4;
    if (slot != last) {
        const Entry moved = lb.tag[ll];
        Block& b = c.blocks[slot / 4];
        const std::uint32_t l = slot % 4;
        b.tag[l] = moved;
        b.min_x[l] = lb.min_x[ll], b.max_x[l] = lb.max_x[ll], b.min_y[l] = lb.min_y[ll], b.max_y[l] = lb.max_y[ll];
        const Box& m = boxes_[moved.id];
        for (Ref* r = refs_.data() + m.refs;; ++r)
            if (r->cell == &c) {
                r->slot = slot;
                break;
            }
    }
    lb.min_x[ll] = lb.max_x[ll] = lb.min_y[ll] = lb.max_y[ll] = nan;
    if (--c.count % 4 == 0) c.blocks.pop_back();
}

bool Overlaps::cell_range(const Rect& r, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                          std::int32_t& y1) const {
    // Any monotonic map from position to cell will do: two boxes that overlap share the cell
    // of their overlap's corner.
    const double fx0 = std::floor(r.min.x * per_cell_), fx1 = std::floor(r.max.x * per_cell_);
    const double fy0 = std::floor(r.min.y * per_cell_), fy1 = std::floor(r.max.y * per_cell_);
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

void Overlaps::make_refs(Box& b, std::uint32_t count) {
    if (count <= b.ref_room) return;
    refs_abandoned_ += b.ref_room;
    b.ref_room = 0;
    // Boxes that grew leave their old runs behind; once those are most of the pool, it is
    // packed again.
    if (refs_abandoned_ > 4096 && 2 * refs_abandoned_ > refs_.size()) {
        std::vector<Ref> kept;
        kept.reserve(refs_.size() - refs_abandoned_ + count);
        for (auto id : tracked_) {
            Box& o = boxes_[id];
            if (!o.used || o.ref_room == 0) continue;
            const auto from = refs_.begin() + o.refs;
            o.refs = static_cast<std::uint32_t>(kept.size());
            kept.insert(kept.end(), from, from + o.ref_room);
        }
        refs_.swap(kept);
        refs_abandoned_ = 0;
    }
    b.refs = static_cast<std::uint32_t>(refs_.size());
    b.ref_room = count;
    refs_.resize(refs_.size() + count);
}

void Overlaps::insert_cells(std::uint32_t id) {
    Box& b = boxes_[id];
    b.gridded = true;
    make_refs(b, static_cast<std::uint32_t>((b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1)));
    Ref* ref = refs_.data() + b.refs;
    for (std::int32_t x = b.x0; x <= b.x1; ++x)
        for (std::int32_t y = b.y0; y <= b.y1; ++y) {
            Cell& c = grid_[cell_key(x, y)];
            if (c.count % 4 == 0) {
                if (c.blocks.capacity() == 0) c.blocks.reserve(4);  // a cell of small spots, without regrowing
                Block& fresh = c.blocks.emplace_back();
                for (int l = 0; l < 4; ++l) fresh.min_x[l] = fresh.max_x[l] = fresh.min_y[l] = fresh.max_y[l] = nan;
            }
            *ref = {&c, c.count++};
            c.blocks[ref->slot / 4].tag[ref->slot % 4] = {id, b.x0, b.y0};
            set_rect(*ref++, shapes_[id].rect);
        }
}

void Overlaps::remove_cells(std::uint32_t id) {
    Box& b = boxes_[id];
    if (b.wide) {
        std::erase(wide_, id);
        b.wide = false;
    }
    if (b.gridded) {
        const auto count = static_cast<std::size_t>((b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
        for (std::size_t k = 0; k < count; ++k) remove_entry(*refs_[b.refs + k].cell, refs_[b.refs + k].slot);
        b.gridded = false;
    }
}

void Overlaps::pair(std::uint32_t a, std::uint32_t b) {
    auto link = [&](std::uint32_t owner, std::uint32_t other) {
        std::uint32_t k = free_links_;
        if (k != 0) {
            free_links_ = links_[k].next;
        } else {
            if (links_.empty()) links_.push_back({});  // index 0 ends a list
            k = static_cast<std::uint32_t>(links_.size());
            links_.push_back({});
        }
        links_[k] = {other, boxes_[owner].partners};
        boxes_[owner].partners = k;
    };
    link(a, b);
    link(b, a);
    ++pair_count_;
}

void Overlaps::unlist(std::uint32_t owner, std::uint32_t other) {
    std::uint32_t* at = &boxes_[owner].partners;
    while (*at != 0 && links_[*at].other != other) at = &links_[*at].next;
    if (*at == 0) return;
    const std::uint32_t k = *at;
    *at = links_[k].next;
    free_link(k);
}

void Overlaps::unlink(std::uint32_t id) {
    for (std::uint32_t k = boxes_[id].partners; k != 0;) {
        const Link l = links_[k];
        unlist(l.other, id);
        free_link(k);
        --pair_count_;
        k = l.next;
    }
    boxes_[id].partners = 0;
}

void Overlaps::drop(std::uint32_t id) {
    remove_cells(id);
    unlink(id);
    Box& b = boxes_[id];
    refs_abandoned_ += b.ref_room;
    // Cleared with its dirty_ and tracked_ entries, at the compaction.
    const bool queued = b.queued, listed = b.listed;
    b = Box{};
    b.queued = queued;
    b.listed = listed;
    shapes_[id] = Shape{};
    compact_ = true;
}

// Inlined into the walk: a call per object walked made steady frames measurably dearer.
[[gnu::always_inline]] inline bool Overlaps::file_object(SceneObject& o, const Place& up, Place& own) {
    o.clear_moved();
    const SceneObject& co = o;  // looking only: mutable access would file it again
    if (co.destroyed()) return false;
    // The overlay has no world hit boxes, and an inactive subtree holds no live ones: their
    // boxes end their overlaps now and are filed afresh when they come back.
    const bool in_world = up.active && !co.canvas() && co.active_self();
    // Only a box or children read the world matrix.
    const bool placed = in_world && (co.hitbox() || !co.children().empty());
    const Affine om = placed ? up.matrix * co.local_matrix() : Affine{};
    const Vec3 ls = co.local_scale();
    const Vec3 ows{up.scale.x * ls.x, up.scale.y * ls.y, up.scale.z * ls.z};
    own = {om, ows, in_world};
    std::uint32_t id = co.handle().index();
    bool held = id < boxes_.size() && boxes_[id].used;
    if (held && boxes_[id].handle != co.handle()) {  // slot reused by a new object
        drop(id);
        held = false;
    }
    if (!in_world || !co.hitbox()) {
        if (held) drop(id);
        return true;
    }
    if (id >= boxes_.size()) {
        // Every live handle is below the registry's slot count: one growth covers the
        // whole scene's first filing.
        const std::size_t n = std::max<std::size_t>(id + 1, handle_detail::slot_count);
        boxes_.resize(n);
        shapes_.resize(n);
        marks_.resize(n);
    }
    Box& b = boxes_[id];
    Shape& shape = shapes_[id];
    bool fresh = !held;
    if (fresh) {
        b.used = true;
        marks_[id] = 0;
        if (!b.listed) {
            b.listed = true;
            tracked_.push_back(id);
        }
    }
    b.handle = co.handle();
    const HitBox& h = *co.hitbox();
    Rect r = Rect::from_centre(om.apply(h.centre), {h.size.x * ows.x, h.size.y * ows.y});
    // A box set to NaN by code overlaps nothing until it is set to a number again.
    const bool unset = std::isnan(r.min.x) || std::isnan(r.min.y) || std::isnan(r.max.x) || std::isnan(r.max.y);
    bool live = h.enabled && !unset;
    if (fresh || live != shape.live || !(r == shape.rect)) {
        shape.live = live;
        shape.rect = r;
        // Its entries stay in the cells they are in until the pass re-files it, with the
        // rectangle it has now, as the boxes tested before it in the pass see it.
        if (b.gridded) {
            const auto count = static_cast<std::size_t>((b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
            for (std::size_t k = 0; k < count; ++k) set_rect(refs_[b.refs + k], live ? r : nowhere);
        }
        if (!b.queued) {
            b.queued = true;
            dirty_.push_back(id);
        }
    }
    return true;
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
    Place own;
    if (!file_object(top, {m, ws, world}, own) || std::as_const(top).children().empty()) return;
    walk_.push_back({&top, 0, own});
    while (!walk_.empty()) {
        WalkFrame& f = walk_.back();
        const auto& kids = std::as_const(*f.object).children();
        if (f.next_child == kids.size()) {
            walk_.pop_back();
            continue;
        }
        SceneObject& child = *kids[f.next_child++];
        // A freshly loaded tree is mostly not in the cache: ask for the next sibling early.
        if (f.next_child < kids.size()) __builtin_prefetch(kids[f.next_child].get());
        // `f` is not used after the push, which may move it.
        if (file_object(child, f.place, own) && !std::as_const(child).children().empty()) walk_.push_back({&child, 0, own});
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
    if (links_.capacity() == 0 && !tracked_.empty()) {
        // Once, at the scene's first filing: room for every box to overlap two others, so a
        // tool dragged over many later grows nothing.
        links_.reserve(1 + 4 * tracked_.size());
        scratch_.resize(64);
        events_.reserve(64);
        refs_.reserve(refs_.size() + 4 * tracked_.size() + 1024);
        order_.reserve(tracked_.size());
        // The cells of the stage and a margin round it, made now: a box entering a cell for the
        // first time during play (a tool carried about) then allocates nothing.
        const double half_h = scene.base_half_height() + stage_margin, half_w = scene.base_half_height() * 16 / 9 + stage_margin;
        const auto x1 = static_cast<std::int32_t>(std::floor(std::min(half_w, 1e3) * per_cell_));
        const auto y1 = static_cast<std::int32_t>(std::floor(std::min(half_h, 1e3) * per_cell_));
        grid_.reserve(grid_.size() + static_cast<std::size_t>((2 * x1 + 2) * (2 * y1 + 2)));
        for (std::int32_t x = -x1 - 1; x <= x1; ++x)
            for (std::int32_t y = -y1 - 1; y <= y1; ++y) {
                Cell& c = grid_[cell_key(x, y)];
                if (c.blocks.capacity() == 0) c.blocks.reserve(4);
            }
    }
    if (compact_) {
        std::erase_if(tracked_, [&](std::uint32_t id) {
            if (boxes_[id].used) return false;
            boxes_[id].listed = false;
            return true;
        });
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
        order_.clear();
        for (auto id : dirty_) {
            const SceneObject* o = boxes_[id].handle.get();
            order_.push_back(std::uint64_t{o ? o->tree_order() : UINT32_MAX} << 32 | id);
        }
        std::sort(order_.begin(), order_.end());
        for (std::size_t i = 0; i < order_.size(); ++i) dirty_[i] = static_cast<std::uint32_t>(order_[i]);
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
        const bool fits = cell_range(shape.rect, x0, y0, x1, y1);
        if (!(b.gridded && fits && x0 == b.x0 && y0 == b.y0 && x1 == b.x1 && y1 == b.y1)) {
            remove_cells(id);
            if (fits) {
                b.x0 = x0, b.y0 = y0, b.x1 = x1, b.y1 = y1;
                insert_cells(id);
            } else {
                b.wide = true;
                wide_.push_back(id);
            }
        }
        const Rect rect = shape.rect;
        if (++mark_stamp_ == 0) {  // wrapped: no mark may look current
            std::fill(marks_.begin(), marks_.end(), 0);
            mark_stamp_ = 1;
        }
        const std::uint32_t stamp = mark_stamp_;
        // Pairs that stopped overlapping end; the partners that stay are marked, so the search
        // below keeps only new ones.
        for (std::uint32_t* at = &b.partners; *at != 0;) {
            const std::uint32_t k = *at;
            const std::uint32_t other = links_[k].other;
            const Shape& o = shapes_[other];
            if (o.live && rect.overlaps(o.rect)) {
                marks_[other] = stamp;
                at = &links_[k].next;
            } else {
                *at = links_[k].next;
                free_link(k);
                unlist(other, id);
                --pair_count_;
            }
        }
        // The boxes it now overlaps that it did not before, into scratch_[0, hits): it only
        // grows, so the branch-free loops can write a slot for every candidate and keep the hits.
        std::size_t hits = 0;
        auto room = [&](std::size_t more) {
            if (scratch_.size() < hits + more) scratch_.resize(std::max(hits + more, 2 * scratch_.size()));
        };
        auto meet = [&](std::uint32_t other) {
            const Shape& o = shapes_[other];
            if (other != id && o.live && marks_[other] != stamp && rect.overlaps(o.rect)) {
                room(1);
                scratch_[hits++] = other;
            }
        };
        if (b.wide) {
            for (auto other : tracked_) meet(other);
        } else {
            // Most entries are near misses: the rectangles are tested a block at a time with no
            // branch, and only the entries that overlap are looked at one by one.
            const Duo x0s = {rect.min.x, rect.min.x}, x1s = {rect.max.x, rect.max.x};
            const Duo y0s = {rect.min.y, rect.min.y}, y1s = {rect.max.y, rect.max.y};
            const Ref* ref = refs_.data() + b.refs;
            for (std::int32_t x = b.x0; x <= b.x1; ++x)
                for (std::int32_t y = b.y0; y <= b.y1; ++y) {
                    const Cell& c = *(ref++)->cell;
                    if (near_.size() < 4 * c.blocks.size()) near_.resize(4 * c.blocks.size());
                    std::uint32_t* out = near_.data();
                    std::uint32_t n = 0, slot = 0;
                    for (const Block& bl : c.blocks)
                        for (int h = 0; h < 4; h += 2) {
                            const Lanes hit = (x0s < load(bl.max_x + h)) & (load(bl.min_x + h) < x1s) &
                                              (y0s < load(bl.max_y + h)) & (load(bl.min_y + h) < y1s);
                            out[n] = slot++;
                            n += static_cast<std::uint32_t>(hit[0] & 1);
                            out[n] = slot++;
                            n += static_cast<std::uint32_t>(hit[1] & 1);
                        }
                    room(n);
                    std::uint32_t* found = scratch_.data();
                    for (std::uint32_t k = 0; k < n; ++k) {
                        const Entry& e = c.blocks[out[k] / 4].tag[out[k] % 4];
                        const bool first = (x == b.x0 || x == e.x0) & (y == b.y0 || y == e.y0);
                        found[hits] = e.id;
                        hits += first & (e.id != id) & (marks_[e.id] != stamp);
                    }
                }
            for (auto other : wide_) meet(other);
        }
        std::sort(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(hits));
        // The partner lists are the pairs, linked through one pool: nothing allocated per pair.
        for (std::size_t h = 0; h < hits; ++h) {
            pair(id, scratch_[h]);
            events_.emplace_back(id, scratch_[h]);
        }
    }
    // Events go out after the pass, so handlers may change boxes freely (seen next frame).
    for (auto [a, b] : events_) {
        SceneObject* oa = boxes_[a].handle.get();
        SceneObject* ob = boxes_[b].handle.get();
        auto send = [&scene](SceneObject* self, SceneObject* other) {
            // Looking only: the box is filed for the next pass when a handler is handed it.
            if (!self || !other || !std::as_const(*other).hitbox()) return;
            if (scene.frozen(*self)) return;  // a paused level hears of no overlap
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
