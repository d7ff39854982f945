#include "Simulate.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Career.h"
#include "Report.h"
#include "engine/core/ParseNumber.h"
#include "engine/render/Sprites.h"

namespace deepcast {

using engine::ParseWhole;

ParsedSimulateOptions ParseSimulateOptions(std::span<const std::string_view> arguments) {
    ParsedSimulateOptions parsed;
    SimulateOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--ladder") {
            options.ladder = true;
            continue;
        }
        const bool known = option == "--runs" || option == "--seed" || option == "--hours" ||
                           option == "--battles" || option == "--jobs" || option == "--out" ||
                           option == "--content" || option == "--style";
        if (!known) {
            parsed.error = "unknown simulate option '" + std::string(option) + "'";
            return parsed;
        }
        if (i + 1 == arguments.size()) {
            parsed.error = std::string(option) + " needs a value";
            return parsed;
        }
        const std::string_view value = arguments[++i];
        const auto fail = [&](const char* wanted) {
            parsed.error =
                std::string(option) + " needs " + wanted + ", got '" + std::string(value) + "'";
            return parsed;
        };
        if (option == "--runs") {
            if (!ParseWhole(value, options.runs) || options.runs < 1)
                return fail("a whole number 1 or more");
        } else if (option == "--seed") {
            if (!ParseWhole(value, options.seed)) return fail("a whole number 0 or more");
        } else if (option == "--hours") {
            if (!ParseWhole(value, options.hours) || !std::isfinite(options.hours) ||
                options.hours <= 0 || options.hours > 1000)
                return fail("hours more than 0 and at most 1000");
        } else if (option == "--battles") {
            if (!ParseWhole(value, options.battles) || options.battles < 1)
                return fail("a whole number 1 or more");
        } else if (option == "--jobs") {
            if (!ParseWhole(value, options.jobs) || options.jobs < 1)
                return fail("a whole number 1 or more");
        } else if (option == "--style") {
            if (value == "all") {
                options.styles.assign(autoplay::kStyles.begin(), autoplay::kStyles.end());
            } else if (const auto style = autoplay::StyleNamed(value)) {
                options.styles = {*style};
            } else {
                return fail("cautious, moderate, eager or all");
            }
        } else if (value.empty()) {
            return fail("a folder name");
        } else if (option == "--out") {
            options.outputFolder = value;
        } else {
            options.contentPath = value;
        }
    }
    return parsed;
}

std::string SimulateUsage() {
    return "usage: deepcast simulate [options]\n"
           "  plays seeded careers of a new player headless, the autoplay bot at the controls\n"
           "  --runs N          careers to play (default 16); run i plays seed + i\n"
           "  --seed N          the first seed (default 1)\n"
           "  --hours H         play time per career, game hours (default 6)\n"
           "  --battles N       stop a career after N battles (default: no limit)\n"
           "  --jobs N          worker processes (default: one per core)\n"
           "  --style S         the kind of player: cautious (throws only when the lane needs\n"
           "                    heroes), moderate (the default), eager (throws whenever it can\n"
           "                    pay), or all three on the same seeds\n"
           "  --ladder          instead of careers, one battle in every arena a run, each from a\n"
           "                    new player's save that has reached it (arenas at equal "
           "progression)\n"
           "  --out DIR         where simulation.csv, simulation.svg, styles.csv and powerups.csv\n"
           "                    go (default: simulation)\n"
           "  --content DIR     read the game's content from DIR (default: the built one)\n"
           "  --help            print this and exit\n";
}

namespace {

// A worker process that plays one career and leaves it in a temporary file.
struct Worker {
    pid_t pid = -1;
    std::FILE* file = nullptr;
    std::uint64_t seed = 0;
    int arena = 0;
    autoplay::Style style = autoplay::Style::Moderate;
};

bool Start(Worker& worker, CareerLimits limits) {
    limits.startArena = worker.arena;
    limits.style = worker.style;
    worker.file = std::tmpfile();
    if (!worker.file) return false;
    std::fflush(nullptr);
    worker.pid = fork();
    if (worker.pid < 0) return false;
    if (worker.pid == 0) {
        const std::string text = Serialize(PlayCareer(worker.seed, limits));
        const bool written = std::fwrite(text.data(), 1, text.size(), worker.file) == text.size();
        _exit(written && std::fflush(worker.file) == 0 ? 0 : 1);
    }
    return true;
}

// Everything a worker wrote to its file.
std::string ReadAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// How many arenas the content has; 0 when its waves cannot be read (the runs then say why).
int ArenaCount(const std::string& content) {
    std::ifstream file(std::filesystem::path(content) / "waves.json");
    const nlohmann::json waves = nlohmann::json::parse(file, nullptr, false);
    if (!waves.is_object() || !waves.contains("waves") || !waves["waves"].is_array()) return 0;
    return static_cast<int>(waves["waves"].size());
}

}  // namespace

int RunSimulate(const SimulateOptions& options, const std::string& defaultContent) {
    const std::string content = options.contentPath.empty() ? defaultContent : options.contentPath;
    std::error_code error;
    if (!std::filesystem::is_directory(content, error)) {
        std::cerr << "deepcast simulate: --content " << content << " is not a folder\n";
        return 2;
    }
    engine::Sprites::SetContentRoot(content);
    std::filesystem::create_directories(options.outputFolder, error);
    if (error) {
        std::cerr << "deepcast simulate: cannot make the folder " << options.outputFolder << ": "
                  << error.message() << '\n';
        return 1;
    }

    CareerLimits limits;
    limits.playSeconds = options.hours * 3600;
    limits.battles = options.ladder ? 1 : options.battles;
    struct Run {
        std::uint64_t seed;
        int arena;
        autoplay::Style style;
    };
    std::vector<Run> plan;
    const int arenas = options.ladder ? ArenaCount(content) : 1;
    for (autoplay::Style style : options.styles)
        for (int run = 0; run < options.runs; ++run)
            for (int arena = 0; arena < arenas; ++arena)
                plan.push_back({options.seed + static_cast<std::uint64_t>(run), arena, style});
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    // Each career runs in a process of its own, forked before any game state exists, so every
    // one starts as a freshly started game does.
    const auto started = std::chrono::steady_clock::now();
    std::vector<CareerRecord> careers;
    std::map<pid_t, Worker> running;
    std::size_t next = 0;
    int failed = 0;
    while (next < plan.size() || !running.empty()) {
        while (next < plan.size() && static_cast<int>(running.size()) < jobs) {
            Worker worker;
            worker.seed = plan[next].seed;
            worker.arena = plan[next].arena;
            worker.style = plan[next].style;
            ++next;
            if (!Start(worker, limits)) {
                std::cerr << "deepcast simulate: cannot start a worker for seed " << worker.seed
                          << '\n';
                if (worker.file) std::fclose(worker.file);
                ++failed;
                continue;
            }
            running[worker.pid] = worker;
        }
        if (running.empty()) break;
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        auto found = running.find(done);
        if (found == running.end()) continue;
        Worker worker = found->second;
        running.erase(found);
        const std::string text = ReadAll(worker.file);
        std::fclose(worker.file);
        CareerRecord career;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && Deserialize(text, career)) {
            careers.push_back(std::move(career));
        } else {
            std::cerr << "deepcast simulate: the run with seed " << worker.seed << " failed\n";
            ++failed;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::sort(careers.begin(), careers.end(), [](const CareerRecord& a, const CareerRecord& b) {
        if (a.style != b.style) return a.style < b.style;
        return a.seed < b.seed || (a.seed == b.seed && !a.battles.empty() && !b.battles.empty() &&
                                   a.battles.front().arena < b.battles.front().arena);
    });

    Report report = Summarize(careers, options.hours, options.hours <= 1 ? 5 : 15);
    // Single battles make no progression curve.
    if (options.ladder) report.curve.clear();
    PrintReport(report, std::cout);
    double played = 0;
    for (const CareerRecord& career : careers) played += career.playTime;
    std::printf("simulate played=%zu jobs=%d wall_s=%.1f game_h=%.2f speedup_per_core=%.0f\n",
                careers.size(), jobs, wall, played / 3600,
                wall > 0 ? played / (wall * std::min<std::size_t>(jobs, plan.size())) : 0.0);

    std::vector<StyleFigures> styles;
    for (autoplay::Style style : options.styles) {
        std::vector<CareerRecord> played;
        for (const CareerRecord& career : careers)
            if (career.style == style) played.push_back(career);
        styles.push_back(SummarizeStyle(played, std::string(autoplay::NameOf(style))));
    }
    WriteStylesCsv(styles, std::cout);

    const std::filesystem::path folder = options.outputFolder;
    std::ofstream csv(folder / "simulation.csv");
    WriteCsv(report, csv);
    std::ofstream svg(folder / "simulation.svg");
    WriteSvg(report, svg);
    std::ofstream stylesCsv(folder / "styles.csv");
    WriteStylesCsv(styles, stylesCsv);
    std::ofstream powerUpsCsv(folder / "powerups.csv");
    WritePowerUpsCsv(SummarizePowerUps(careers), powerUpsCsv);
    if (!csv || !svg || !stylesCsv || !powerUpsCsv) {
        std::cerr << "deepcast simulate: cannot write the figures into " << options.outputFolder
                  << '\n';
        return 1;
    }
    std::cout << "wrote simulation.csv, simulation.svg, styles.csv and powerups.csv into "
              << folder.string() << '\n';
    return failed == 0 ? 0 : 1;
}

}  // namespace deepcast
