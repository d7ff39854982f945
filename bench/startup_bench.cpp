#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/Bench.h"

namespace {

namespace fs = std::filesystem;

// Wall-clock time of the real program from its start to its first presented frame (and exit):
// it opens the store, the backend and the GAME scene, steps and presents one frame, then quits.
void TimeStartUp(const std::string& label, const std::string& environment,
                 const std::string& arguments) {
    const fs::path dir =
        fs::temp_directory_path() / ("deepcast_bench_start_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "first_frame.txt") << "frames 1\n";
    const std::string command = environment + " " DEEPCAST_PROGRAM " " + arguments +
                                " --seed 1 --save " + (dir / "progress.db").string() + " --log " +
                                (dir / "log.txt").string() + " --script " +
                                (dir / "first_frame.txt").string() + " > /dev/null 2>&1";
    constexpr int kRuns = 5;
    double totalMs = 0;
    for (int i = 0; i < kRuns; ++i) {
        fs::remove(dir / "progress.db");
        auto start = std::chrono::steady_clock::now();
        int code = std::system(command.c_str());
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (code != 0) {
            std::printf("%-56s failed (exit %d): %s\n", label.c_str(), code, command.c_str());
            fs::remove_all(dir);
            return;
        }
    }
    std::printf("%-56s %12.1f ms\n", label.c_str(), totalMs / kRuns);
    fs::remove_all(dir);
}

static bench::Register startUp("startup", [] {
    TimeStartUp("start-up to first frame: window, software renderer", "SDL_VIDEODRIVER=dummy",
                "--software");
    TimeStartUp("start-up to first frame: headless", "", "--headless");
});

}  // namespace
