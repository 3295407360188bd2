#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/types.h"

namespace tinsel {

class Scene;
class SceneObject;

/// Overlap-begin events between world hit boxes. Once per frame every box whose rectangle,
/// enabled state or activation changed is tested against its neighbours in a uniform grid;
/// pairs that start overlapping get one event (to both objects). Disabling or deactivating a
/// box ends its overlaps, so it can begin again later.
class Overlaps {
public:
    /// A box covering more grid cells than this is tested against every box instead.
    static constexpr int max_cells_per_box = 1024;

    explicit Overlaps(double cell_size = 0.5) : cell_(cell_size) {}
    void update(Scene& scene);
    std::size_t pair_count() const { return pairs_.size(); }
    std::size_t tracked_count() const { return tracked_.size(); }
    /// Grid cells in use: bounded by the boxes, whatever their size.
    std::size_t grid_cell_count() const { return grid_.size(); }
    /// Boxes tested in the last update (changed boxes): a measure of the work done.
    std::size_t last_tested() const { return last_tested_; }

private:
    struct Box {
        ObjectHandle handle;
        Rect rect;
        bool live = false;
        bool seen = false;
        bool used = false;
        bool wide = false;  ///< on `wide_`, in no grid cell
        std::vector<std::int64_t> cells;
        std::vector<std::uint32_t> partners;  ///< boxes it overlaps now
    };
    void unlink(std::uint32_t id);
    void insert_cells(std::uint32_t id);
    void remove_cells(std::uint32_t id);
    static std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    double cell_;
    std::vector<Box> boxes_;  // by handle index (dense, small)
    std::vector<std::uint32_t> tracked_;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid_;
    std::vector<std::uint32_t> wide_;  // live boxes too big for the grid
    std::unordered_set<std::uint64_t> pairs_;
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
    std::size_t last_tested_ = 0;
};

}  // namespace tinsel
