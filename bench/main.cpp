#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/Bench.h"

namespace {
std::atomic<std::uint64_t> allocationCount{0};
}

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {
std::uint64_t Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}
std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}
}  // namespace bench

// Usage: deepcast_bench [substring] — runs every case whose name contains the substring.
int main(int argc, char** argv) {
    const char* filter = argc > 1 ? argv[1] : "";
    for (const auto& c : bench::Cases()) {
        if (std::strstr(c.name.c_str(), filter) == nullptr) continue;
        std::printf("== %s\n", c.name.c_str());
        c.run();
    }
    return 0;
}
