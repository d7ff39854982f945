#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Career.h"
#include "bench/Bench.h"
#include "engine/render/Sprites.h"

// simulate case=first_arena_battle: a new player's first battle, played by the autoplay bot at
// the game's own 60 frames a second from the menu to the result panel, on this one core. wall_ms
// covers the whole run (scene built, menu, battle); speedup is game seconds over wall seconds.
namespace {

constexpr int kRuns = 5;

static bench::Register simulate("simulate", [] {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    CareerLimits limits;
    limits.battles = 1;
    std::vector<double> walls, speedups, lengths;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const CareerRecord career = PlayCareer(100 + run, limits);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        walls.push_back(wall * 1000);
        speedups.push_back(career.playTime / wall);
        lengths.push_back(career.battles.empty() ? 0 : career.battles.front().seconds);
    }
    for (auto* values : {&walls, &speedups, &lengths}) std::sort(values->begin(), values->end());
    std::printf("# medians of %d seeded runs\n", kRuns);
    std::printf("simulate case=first_arena_battle game_s=%.1f wall_ms=%.0f speedup=%.0f\n",
                lengths[kRuns / 2], walls[kRuns / 2], speedups[kRuns / 2]);
});

}  // namespace
