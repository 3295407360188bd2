#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"

namespace tinsel {

/// The first object of each name, keyed by a view of the name (the object's own, which must
/// outlive its entry). One open-addressed table: a scene of thousands of names costs one
/// allocation to index, not one per name.
class NameIndex {
public:
    /// Files `name` unless it is there already; true when filed.
    bool try_emplace(std::string_view name, ObjectHandle handle) {
        Slot& s = slot(name);
        if (s.used()) return false;
        s = {filed(name), handle};
        ++size_;
        return true;
    }
    void insert_or_assign(std::string_view name, ObjectHandle handle) {
        Slot& s = slot(name);
        if (!s.used()) ++size_;
        s = {filed(name), handle};
    }
    /// The handle filed under `name`, or nullptr.
    const ObjectHandle* find(std::string_view name) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = home(name);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (!s.used()) return nullptr;
            if (s.name == name) return &s.handle;
        }
    }
    std::size_t size() const { return size_; }
    void clear() {
        slots_.clear();
        size_ = 0;
    }
    /// fn(name, handle) for every entry, in no particular order.
    template <class F>
    void for_each(F&& fn) const {
        for (const Slot& s : slots_)
            if (s.used()) fn(s.name, s.handle);
    }

private:
    struct Slot {
        std::string_view name;  // a free slot views nothing
        ObjectHandle handle;
        bool used() const { return name.data() != nullptr; }
    };
    std::vector<Slot> slots_;  // a power of two long, at most three quarters full
    static std::string_view filed(std::string_view name) { return name.data() ? name : std::string_view(""); }
    std::size_t size_ = 0;

    std::size_t home(std::string_view name) const {
        return std::hash<std::string_view>{}(name) & (slots_.size() - 1);
    }
    // The slot holding `name`, else the free one where it would go (growing first if needed).
    Slot& slot(std::string_view name) {
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        for (std::size_t i = home(name);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (!s.used() || s.name == name) return s;
        }
    }
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (!s.used()) continue;
            std::size_t i = home(s.name);
            while (slots_[i].used()) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
    }
};

}  // namespace tinsel
