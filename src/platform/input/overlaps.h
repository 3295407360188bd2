#pragma once
#include <cstdint>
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

    explicit Overlaps(double cell_size = 0.5) : cell_(cell_size) {}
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
    using Cell = std::vector<Entry>;
    /// What the neighbour tests read, dense by id apart from the rest of the box.
    struct Shape {
        Rect rect;
        bool live = false;
    };
    struct Box {
        ObjectHandle handle;
        bool used = false;
        bool queued = false;  ///< in dirty_ this pass
        bool wide = false;  ///< on `wide_`, in no grid cell
        bool gridded = false;
        std::uint32_t mark = 0;  ///< `mark_stamp_` while a partner of the box being tested  ///< in the cells of x0..x1, y0..y1 (row by row in `cells`)
        std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::vector<Cell*> cells;  // the map's nodes stay put, and cells are never erased
        std::vector<std::uint32_t> partners;  ///< boxes it overlaps now
    };
    void unlink(std::uint32_t id);
    void drop(std::uint32_t id);
    void file_subtree(SceneObject& top);
    void insert_cells(std::uint32_t id);
    /// The cell range a rectangle covers; false when it is too big or far out for the grid.
    bool cell_range(const Rect& r, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) const;
    void remove_cells(std::uint32_t id);

    double cell_;
    std::vector<Box> boxes_;  // by handle index (dense, small)
    std::vector<Shape> shapes_;  // the same
    std::vector<std::uint32_t> tracked_;
    std::unordered_map<std::int64_t, Cell> grid_;
    std::size_t pair_count_ = 0;
    std::vector<std::uint32_t> wide_;  // live boxes too big for the grid
    std::vector<std::uint32_t> dirty_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events_;
    std::vector<std::uint32_t> scratch_;
    struct WalkFrame {
        SceneObject* object;
        Affine parent;
        Vec3 parent_scale;
        bool parent_active;
    };
    std::vector<WalkFrame> walk_;
    std::vector<const SceneObject*> chain_;
    std::vector<ObjectHandle> moved_;
    bool compact_ = false;
    std::uint32_t mark_stamp_ = 0;
    std::size_t last_tested_ = 0;
};

}  // namespace tinsel
