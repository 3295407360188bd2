#pragma once
#include <cstdint>

namespace tinsel {

class SceneObject;

namespace handle_detail {
struct Slot {
    SceneObject* object = nullptr;
    std::uint32_t generation = 0;
};
// The registry's table as the inline lookup sees it, kept by acquire (the table owns it).
inline constinit const Slot* slots = nullptr;
inline constinit std::uint32_t slot_count = 0;
inline constinit std::uint64_t changes = 0;
}  // namespace handle_detail

/// A reference to a scene object that knows when the object is gone: a slot index with a
/// generation, checked at every use. A dead handle resolves to nullptr.
class ObjectHandle {
public:
    ObjectHandle() = default;
    SceneObject* get() const {
        if (index_ == 0 || index_ >= handle_detail::slot_count) return nullptr;
        const handle_detail::Slot& slot = handle_detail::slots[index_];
        return slot.generation == generation_ ? slot.object : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return get(); }
    bool operator==(const ObjectHandle&) const = default;
    std::uint32_t index() const { return index_; }

    /// Registry of live objects, process-wide (the game is single-threaded).
    static ObjectHandle acquire(SceneObject* object);
    static void release(ObjectHandle handle);
    /// Counts every handle's death and every sprite, image, label or camera gained or lost:
    /// an object or component found through a handle stays the one it would find while this
    /// holds still.
    static std::uint64_t changes() { return handle_detail::changes; }
    static void note_change() { ++handle_detail::changes; }

private:
    std::uint32_t index_ = 0;       // 0 is never used, so a default handle is dead
    std::uint32_t generation_ = 0;
};

}  // namespace tinsel
