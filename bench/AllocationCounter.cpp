/*
 * Counts heap requests and their bytes in two process-wide atomics by replacing the allocation
 * functions and passing each request on. Under the address sanitizer C++ new and delete are
 * replaced, otherwise the C allocator, which forwards to glibc. Frees are not subtracted, so a
 * caller measures a stretch of work by the difference between two readings.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocationCount{0};
std::atomic<std::uint64_t> allocatedBytes{0};

void Count(std::size_t size) {
    // Relaxed order is enough because no other data is published through these totals.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
}

}  // namespace

namespace bench {
std::uint64_t Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}
std::uint64_t AllocatedBytes() {
    return allocatedBytes.load(std::memory_order_relaxed);
}
}  // namespace bench

#if defined(__SANITIZE_ADDRESS__)

void* operator new(std::size_t size) {
    Count(size);
    // malloc(0) may return null, which would look like exhausted memory here, while new must
    // return a non-null pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

#else

// glibc's own allocator under its internal names; a program that defines malloc and friends
// replaces them for every shared library it loads, and the default `new` calls malloc.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    Count(size);
    // Calling malloc by its plain name here would recurse without end.
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // Counts the whole new size, even if the block grows in place: going from 100 to 200 bytes
    // adds 200.
    Count(size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count(size);
    void* p = __libc_memalign(alignment, size);
    // The error is the return value, and `out` stays untouched.
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    __libc_free(p);
}
}

#endif
