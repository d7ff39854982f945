#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by the whole program so far, every thread and every library included:
// the bench replaces the C allocator (malloc, calloc, realloc and the aligned forms), so SDL's,
// Box2D's and SQLite's allocations count as well as the game's `new`. Under the address
// sanitizer, which owns the C allocator, only C++ `new` is counted.
std::uint64_t Allocations();

// Bytes requested by those allocations.
std::uint64_t AllocatedBytes();

}  // namespace bench
