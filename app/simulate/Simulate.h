#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AutoPlayer.h"

namespace deepcast {

struct SimulateOptions {
    int runs = 16;
    std::uint64_t seed = 1;  // run i plays seed + i
    double hours = 6;        // of play per run
    int battles = -1;        // per run; negative: no limit
    int jobs = 0;            // worker processes; 0: one per core
    // Instead of careers: each run plays one battle in every arena, each from a new player's save
    // that has reached it, so arenas compare at equal progression.
    bool ladder = false;
    // Besides the careers: battles fought again from their saves at PLAY, with and without one
    // more level of each lasting upgrade, this many times each (0: none); writes upgrades.csv.
    int worthRepeats = 0;
    // The kinds of player: each plays `runs` careers on the same seeds.
    std::vector<autoplay::Style> styles{autoplay::Style::Moderate};
    std::string outputFolder = "simulation";
    std::string contentPath;  // empty: the content folder the build assembled
    bool help = false;
};

struct ParsedSimulateOptions {
    SimulateOptions options;
    std::string error;  // empty when the command line is valid
};

// Parses the arguments after "simulate".
ParsedSimulateOptions ParseSimulateOptions(std::span<const std::string_view> arguments);
std::string SimulateUsage();

// `deepcast simulate`: plays the runs headless over worker processes, prints the figures and
// writes them as simulation.csv and simulation.svg into the output folder, with styles.csv (one
// row a kind of player) and powerups.csv (one row a power-up picked first), and with --worth
// upgrades.csv (one row a kind of lasting upgrade). Returns the exit code.
int RunSimulate(const SimulateOptions& options, const std::string& defaultContent);

}  // namespace deepcast
