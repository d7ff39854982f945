/*
 * Times the deepcast program as a separate process, from spawn to exit, and gives the medians of
 * its wall time and peak memory. RunProgram puts the script, save and log in a temporary folder,
 * runs the program repeatedly on that same save and then removes the folder. The first failed run
 * ends the series and leaves the result not ok.
 */
#include "bench/Program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace bench {

namespace {

double Median(std::vector<double> values) {
    // Sorts its own copy. The list must not be empty; an even count gives the upper middle value,
    // so 1, 2, 3, 4 gives 3.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

bool HasDisplay() {
    // A variable that is set but empty counts as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

ProgramRun RunProgram(const std::string& arguments, const std::string& script, int runs) {
    namespace fs = std::filesystem;
    // The process id keeps benches running at the same time out of each other's folders.
    const fs::path dir =
        fs::temp_directory_path() / ("deepcast_bench_program_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the script is written out
    // before a child reads it.
    std::ofstream(dir / "script.txt") << script;

    std::vector<std::string> words{DEEPCAST_PROGRAM,
                                   "--seed",
                                   "1",
                                   "--save",
                                   (dir / "progress.db").string(),
                                   "--log",
                                   (dir / "log.txt").string(),
                                   "--script",
                                   (dir / "script.txt").string()};
    std::istringstream extra(arguments);
    // Splits on whitespace only; quotes do not hold an argument together.
    for (std::string word; extra >> word;) words.push_back(word);
    std::vector<char*> argv;
    // These pointers lead into `words`, which must not change from here until the last spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ProgramRun result;
    std::vector<double> wallMs, peakMib;
    // One pass more than `runs`, for the uncounted first one.
    for (int i = 0; i <= runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        // The tests run in order: the child is waited for only if it started, and its status is
        // read only after the wait succeeded. wait4 also fills in the resource usage of this one
        // child.
        if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            result.why = "deepcast " + arguments + " did not run to a clean exit";
            break;
        }
        if (i == 0) continue;  // the first run fills the file cache and makes the store
        wallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        peakMib.push_back(static_cast<double>(usage.ru_maxrss) / 1024);  // kilobytes on Linux
    }
    posix_spawn_file_actions_destroy(&quiet);
    fs::remove_all(dir);
    if (static_cast<int>(wallMs.size()) != runs) return result;
    result.ok = true;
    result.medianMs = Median(wallMs);
    result.medianPeakMib = Median(peakMib);
    return result;
}

}  // namespace bench
