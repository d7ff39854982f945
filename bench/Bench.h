#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"

namespace bench {

struct Case {
    std::string name;
    std::function<void()> run;
};

std::vector<Case>& Cases();

struct Register {
    Register(std::string name, std::function<void()> run) {
        Cases().push_back({std::move(name), std::move(run)});
    }
};

// Runs `step` `iterations` times after `warmup` untimed runs and prints the mean time per run
// and the heap allocations per run.
inline void Measure(const std::string& label, int iterations, const std::function<void()>& step,
                    int warmup = 10) {
    for (int i = 0; i < warmup; ++i) step();
    std::uint64_t allocsBefore = Allocations();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) step();
    auto elapsed = std::chrono::steady_clock::now() - start;
    double ns = std::chrono::duration<double, std::nano>(elapsed).count() / iterations;
    double allocs = static_cast<double>(Allocations() - allocsBefore) / iterations;
    std::printf("%-56s %12.1f ns/op %8.2f allocs/op\n", label.c_str(), ns, allocs);
}

}  // namespace bench
