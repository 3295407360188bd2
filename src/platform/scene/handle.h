#pragma once
#include <cstdint>

namespace tinsel {

class SceneObject;

/// A reference to a scene object that knows when the object is gone: a slot index with a
/// generation, checked at every use. A dead handle resolves to nullptr.
class ObjectHandle {
public:
    ObjectHandle() = default;
    SceneObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return get(); }
    bool operator==(const ObjectHandle&) const = default;
    std::uint32_t index() const { return index_; }

    /// Registry of live objects, process-wide (the game is single-threaded).
    static ObjectHandle acquire(SceneObject* object);
    static void release(ObjectHandle handle);

private:
    std::uint32_t index_ = 0;       // 0 is never used, so a default handle is dead
    std::uint32_t generation_ = 0;
};

}  // namespace tinsel
