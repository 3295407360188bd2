/*
 * Keeps the process-wide slot table behind ObjectHandle. Acquire reuses a freed slot or adds one,
 * and release raises the slot's generation so old handles stop matching.
 */
#include "platform/scene/handle.h"

#include <vector>

namespace tinsel {

namespace {
using handle_detail::Slot;
std::vector<Slot>& slots() {
    // Starts with one unused slot, as index 0 means a dead handle.
    static std::vector<Slot> s(1);
    return s;
}
std::vector<std::uint32_t>& free_slots() {
    static std::vector<std::uint32_t> f;
    return f;
}
}  // namespace

ObjectHandle ObjectHandle::acquire(SceneObject* object) {
    auto& s = slots();
    ObjectHandle h;
    if (!free_slots().empty()) {
        h.index_ = free_slots().back();
        free_slots().pop_back();
    } else {
        h.index_ = static_cast<std::uint32_t>(s.size());
        s.push_back({});
        // Growing may move the table, so the inline lookup's pointer is refreshed.
        handle_detail::slots = s.data();
        handle_detail::slot_count = static_cast<std::uint32_t>(s.size());
    }
    s[h.index_].object = object;
    h.generation_ = s[h.index_].generation;
    return h;
}

void ObjectHandle::release(ObjectHandle handle) {
    auto& s = slots();
    if (handle.index_ == 0 || handle.index_ >= s.size()) return;
    Slot& slot = s[handle.index_];
    // A second release of the same handle stops here, so the slot is not freed twice.
    if (slot.generation != handle.generation_) return;
    slot.object = nullptr;
    ++slot.generation;
    note_change();
    free_slots().push_back(handle.index_);
}

}  // namespace tinsel
