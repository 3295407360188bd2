// Counts heap allocations made by the whole benchmark binary (operator new is replaced).
#pragma once
#include <cstdint>

namespace tinsel::bench {

/// Allocations since the program started.
std::uint64_t allocations();

/// Allocations between construction and `count()`.
class AllocationWindow {
public:
    AllocationWindow() : start_(allocations()) {}
    std::uint64_t count() const { return allocations() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace tinsel::bench
