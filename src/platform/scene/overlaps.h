#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/types.h"

namespace tinsel {

class Scene;
class SceneObject;

/// Overlap-begin events between world hit boxes. Once per frame every box whose rectangle,
/// enabled state or activation changed is tested against its neighbours in a uniform grid
/// (only the objects the scene filed as moved, and their subtrees, are looked at);
/// pairs that start overlapping get one event (to both objects). Disabling or deactivating a
/// box ends its overlaps, so it can begin again later.
class Overlaps {
public:
    /// A box covering more grid cells than this is tested against every box instead.
    static constexpr int max_cells_per_box = 1024;

    explicit Overlaps(double cell_size = 0.5) : per_cell_(1 / cell_size) {}
    void update(Scene& scene);
    std::size_t pair_count() const { return pair_count_; }
    std::size_t tracked_count() const { return tracked_.size(); }
    /// Grid cells in use: bounded by the boxes, whatever their size.
    std::size_t grid_cell_count() const { return grid_.size(); }
    /// Boxes tested in the last update (changed boxes): a measure of the work done.
    std::size_t last_tested() const { return last_tested_; }

private:
    /// A box's place in one grid cell, with the first cell of its range: of the cells two
    /// boxes share, only the first (both ranges' larger starts) tests them, so each pair is
    /// tested once however many cells they share.
    struct Entry {
        std::uint32_t id;
        std::int32_t x0, y0;
    };
    /// Four entries with their rectangles side by side, so one test covers a block. Lanes past
    /// the cell's count hold NaN, which overlaps nothing.
    struct alignas(32) Block {
        double min_x[4], max_x[4], min_y[4], max_y[4];
        Entry tag[4];
    };
    /// The boxes in one grid cell, each with a copy of its current rectangle (NaN while it is
    /// not live), kept up to date as boxes are filed.
    struct Cell {
        std::vector<Block> blocks;
        std::uint32_t count = 0;
    };
    /// A box's place in one of its cells.
    struct Ref {
        Cell* cell;
        std::uint32_t slot;
    };
    /// What the neighbour tests read, dense by id apart from the rest of the box; written when
    /// a box is first filed, so never read before.
    struct Shape {
        Rect rect;
        bool live;
    };
    /// Leaves new elements unwritten, so a table by handle index costs nothing (not even its
    /// pages) for the objects without a box.
    template <class T>
    struct Unfilled : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = Unfilled<U>;
        };
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    /// One side of a pair: a node of the owner's partner list, in `links_` (index 0 unused).
    struct Link {
        std::uint32_t other;
        std::uint32_t next;
    };
    /// Plain data, so the table grows and clears as a block; lists live in shared pools.
    struct Box {
        ObjectHandle handle;
        std::uint32_t partners = 0;  ///< first link of the boxes it overlaps now (0: none)
        std::uint32_t refs = 0, ref_room = 0;  ///< its cells: `refs_[refs, refs + count)`
        bool used = false;
        bool queued = false;  ///< in dirty_ this pass
        bool listed = false;  ///< in tracked_ (a dropped box stays there until the compaction)
        bool wide = false;  ///< on `wide_`, in no grid cell
        bool gridded = false;  ///< in the cells of x0..x1, y0..y1 (row by row in its refs)
        std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    void unlink(std::uint32_t id);
    void drop(std::uint32_t id);
    void file_subtree(SceneObject& top);
    /// Files a box in the cells of its range x0..x1, y0..y1.
    void insert_cells(std::uint32_t id);
    /// The cell range a rectangle covers; false when it is too big or far out for the grid.
    bool cell_range(const Rect& r, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) const;
    void remove_cells(std::uint32_t id);
    static void set_rect(Ref ref, const Rect& r);
    /// Takes the entry at `slot` out of `c`, moving the cell's last entry (and its box's ref) there.
    void remove_entry(Cell& c, std::uint32_t slot);
    /// Room for `count` cell pointers for a box, moving it to the end of the pool if it needs more.
    void make_refs(Box& b, std::uint32_t count);
    void pair(std::uint32_t a, std::uint32_t b);
    /// Takes `other` off `owner`'s partner list.
    void unlist(std::uint32_t owner, std::uint32_t other);
    void free_link(std::uint32_t k) {
        links_[k].next = free_links_;
        free_links_ = k;
    }

    double per_cell_;
    std::vector<Box> boxes_;  // by handle index (dense, small)
    std::vector<Shape, Unfilled<Shape>> shapes_;  // the same
    /// The same: `mark_stamp_` while a partner of the box being tested (0 when first filed).
    std::vector<std::uint32_t, Unfilled<std::uint32_t>> marks_;
    std::vector<std::uint32_t> tracked_;
    std::unordered_map<std::int64_t, Cell> grid_;  // the map's nodes stay put, and cells are never erased
    std::vector<Ref> refs_;  // every gridded box's cells, a run each
    std::size_t refs_abandoned_ = 0;  // pool slots no box owns any more
    std::vector<Link> links_;
    std::uint32_t free_links_ = 0;
    std::size_t pair_count_ = 0;
    std::vector<std::uint32_t> wide_;  // live boxes too big for the grid
    std::vector<std::uint32_t> dirty_;
    std::vector<std::uint64_t> order_;  // dirty boxes keyed by file order, for sorting
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events_;
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> near_;  // slots of one cell's entries whose rectangles overlap the box tested
    /// An object's world transform in a subtree walk, as its children start from.
    struct Place {
        Affine matrix;
        Vec3 scale;
        bool active;
    };
    /// One object on the path from the walk's top down to the object being filed.
    struct WalkFrame {
        SceneObject* object;
        std::size_t next_child;
        Place place;
    };
    /// Files one object's box under a parent's place, and gives its own; false if destroyed.
    bool file_object(SceneObject& o, const Place& up, Place& own);
    std::vector<WalkFrame> walk_;  // as deep as the tree, however wide
    std::vector<const SceneObject*> chain_;
    std::vector<ObjectHandle> moved_;
    bool compact_ = false;
    std::uint32_t mark_stamp_ = 0;
    std::size_t last_tested_ = 0;
};

}  // namespace tinsel
