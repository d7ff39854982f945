/*
 * Plays seeded careers of the game in parallel worker processes and turns their records into
 * printed tables, CSV files and an SVG. The parser fills the options, then the run builds a flat
 * plan of jobs and hands it to a process pool. Each worker is a fork that inherits the plan and
 * the content root, plays one job and leaves its serialized record in a temporary file, which the
 * parent reads once the child has ended. Records arrive in finishing order, so they are sorted
 * before they are summarized. With worth repeats asked for, the same pool then fights the saved
 * battles again, using saves kept in the first pass.
 */
#include "Simulate.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Career.h"
#include "Report.h"
#include "Worth.h"
#include "engine/core/ParseNumber.h"
#include "engine/render/Sprites.h"

namespace deepcast {

using engine::ParseWhole;

// Stops at the first bad argument with `error` set; options read before it are already stored in
// the result. A repeated option overwrites the earlier one, so "--runs 4 --runs 8" gives 8.
ParsedSimulateOptions ParseSimulateOptions(std::span<const std::string_view> arguments) {
    ParsedSimulateOptions parsed;
    SimulateOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // Parsing goes on after a help flag, so a bad option later in the line still sets an
        // error.
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--ladder") {
            options.ladder = true;
            continue;
        }
        // Checked before the value is looked for, so a mistyped option at the end of the line is
        // reported as unknown and not as lacking a value. The last branch of the chain below
        // relies on this list too: a name added here without a branch of its own would be taken as
        // the content folder.
        const bool known = option == "--runs" || option == "--seed" || option == "--hours" ||
                           option == "--battles" || option == "--jobs" || option == "--out" ||
                           option == "--content" || option == "--style" || option == "--worth";
        if (!known) {
            parsed.error = "unknown simulate option '" + std::string(option) + "'";
            return parsed;
        }
        if (i + 1 == arguments.size()) {
            parsed.error = std::string(option) + " needs a value";
            return parsed;
        }
        // Takes the next argument whatever it looks like: "--out --ladder" names a folder
        // "--ladder" and does not switch the ladder on.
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
            // The finite test is what turns away NaN, for which both range comparisons are false.
            if (!ParseWhole(value, options.hours) || !std::isfinite(options.hours) ||
                options.hours <= 0 || options.hours > 1000)
                return fail("hours more than 0 and at most 1000");
        } else if (option == "--battles") {
            if (!ParseWhole(value, options.battles) || options.battles < 1)
                return fail("a whole number 1 or more");
        } else if (option == "--jobs") {
            if (!ParseWhole(value, options.jobs) || options.jobs < 1)
                return fail("a whole number 1 or more");
        } else if (option == "--worth") {
            if (!ParseWhole(value, options.worthRepeats) || options.worthRepeats < 1)
                return fail("a whole number 1 or more");
        } else if (option == "--style") {
            // Replaces the whole list, so the last --style wins and styles do not add up.
            if (value == "all") {
                options.styles.assign(autoplay::kStyles.begin(), autoplay::kStyles.end());
            } else if (const auto style = autoplay::StyleNamed(value)) {
                options.styles = {*style};
            } else {
                return fail("cautious, moderate, eager or all");
            }
        } else if (value.empty()) {
            // Only --out and --content get this far, so this one test covers both folder names.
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
    // The defaults and option names in this text are typed by hand and must be kept in step with
    // the parser and the options' initial values.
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
           "  --worth N         then fight every battle of the careers N times more from its save\n"
           "                    at PLAY, with and without one more level of each lasting upgrade\n"
           "                    (the tower, its hook metre, each hero card): upgrades.csv gives\n"
           "                    the win-rate points a doubling of its gold is worth\n"
           "  --out DIR         where simulation.csv, simulation.svg, styles.csv and powerups.csv\n"
           "                    (and upgrades.csv) go (default: simulation)\n"
           "  --content DIR     read the game's content from DIR (default: the built one)\n"
           "  --help            print this and exit\n";
}

namespace {

// A worker process that plays one job and leaves its record in a temporary file.
struct Worker {
    pid_t pid = -1;
    // Copies of a Worker share this one handle; PlayInWorkers closes it, once, after reading it or
    // after a failed start.
    std::FILE* file = nullptr;
    std::size_t job = 0;
};

// Returns only in the parent: the child plays its job and exits inside. The file is opened before
// the fork so that both processes hold it. On false the file may still be open, and the caller has
// to close it.
bool Start(Worker& worker, const std::function<CareerRecord(std::size_t)>& play) {
    worker.file = std::tmpfile();
    if (!worker.file) return false;
    // Text still waiting in stdio buffers would be copied into the child and could be written
    // twice.
    std::fflush(nullptr);
    worker.pid = fork();
    if (worker.pid < 0) return false;
    if (worker.pid == 0) {
        const std::string text = Serialize(play(worker.job));
        const bool written = std::fwrite(text.data(), 1, text.size(), worker.file) == text.size();
        // Leaves without running exit handlers, static destructors or the flushing of inherited
        // buffers, which belong to the parent. That also means the record has to be flushed by
        // hand, and exit code 0 promises that all of it was written.
        _exit(written && std::fflush(worker.file) == 0 ? 0 : 1);
    }
    return true;
}

// Everything a worker wrote to its file.
std::string ReadAll(std::FILE* file) {
    std::string text;
    // Parent and child share one file position, which the child's writes left at the end.
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// Plays jobs 0 to count - 1, `play(job)` each in a process of its own, forked before any game
// state exists, so every one starts as a freshly started game does; at most `jobs` at once.
// `done(job, record)` takes each record that came back whole. Returns how many failed, each
// named by `describe(job)`.
int PlayInWorkers(std::size_t count, int jobs, const std::function<CareerRecord(std::size_t)>& play,
                  const std::function<void(std::size_t, CareerRecord)>& done,
                  const std::function<std::string(std::size_t)>& describe) {
    std::map<pid_t, Worker> running;
    std::size_t next = 0;
    int failed = 0;
    // Each turn fills the free places, then collects at most one ended child. With 5 jobs and 2
    // places, jobs 0 and 1 start at once, and job 2 starts after either has ended.
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            Worker worker;
            worker.job = next++;
            // A job that cannot start counts as failed and is not tried again; the loop moves on
            // to the next one.
            if (!Start(worker, play)) {
                std::cerr << "deepcast simulate: cannot start a worker for " << describe(worker.job)
                          << '\n';
                if (worker.file) std::fclose(worker.file);
                ++failed;
                continue;
            }
            running[worker.pid] = worker;
        }
        // Reached when the remaining jobs all failed to start, which leaves no child to wait for.
        if (running.empty()) break;
        int status = 0;
        // Does not block: 0 means that no child has ended yet, and the short sleep keeps the
        // parent from spinning.
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        auto found = running.find(ended);
        // Waiting on -1 collects any child of this process, also one that was not started here.
        if (found == running.end()) continue;
        // Copied out first, since erasing the entry destroys the one in the map.
        Worker worker = found->second;
        running.erase(found);
        const std::string text = ReadAll(worker.file);
        std::fclose(worker.file);
        CareerRecord record;
        // A child killed by a signal fails the first test, so a record it left half written is not
        // parsed.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && Deserialize(text, record)) {
            done(worker.job, std::move(record));
        } else {
            std::cerr << "deepcast simulate: " << describe(worker.job) << " failed\n";
            ++failed;
        }
    }
    return failed;
}

// How many arenas the content has; 0 when its waves cannot be read (the runs then say why).
int ArenaCount(const std::string& content) {
    std::ifstream file(std::filesystem::path(content) / "waves.json");
    // With exceptions off, a missing file or broken JSON gives a discarded value, which is not an
    // object and so counts as 0 arenas.
    const nlohmann::json waves = nlohmann::json::parse(file, nullptr, false);
    // The key must be known to exist before it is indexed, because indexing a const object with a
    // missing key is undefined.
    if (!waves.is_object() || !waves.contains("waves") || !waves["waves"].is_array()) return 0;
    return static_cast<int>(waves["waves"].size());
}

// A seed of its own for each battle fought again, the same with and without the extra level.
std::uint64_t WorthSeed(std::uint64_t career, std::size_t battle, int repeat) {
    // Unsigned arithmetic wraps, so large seeds are fine. The upgrade kind is left out on purpose:
    // the plain fight and those with an extra level share a seed and can be compared pair by pair.
    std::uint64_t x = career * 0x9E3779B97F4A7C15ull + battle * 0xBF58476D1CE4E5B9ull +
                      static_cast<std::uint64_t>(repeat) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x * 0xD6E8FEB86659FD93ull;
}

// `battles` holds the fights that can be compared, in finishing order; `failed` counts only
// workers that failed, not fights left out of the comparison.
struct WorthResult {
    std::vector<std::string> kinds;
    std::vector<WorthBattle> battles;
    int failed = 0;
};

// Every battle of the careers fought again `repeats` times from its save at PLAY, as it was and
// with one more level of each kind, by a player of the career's style who spends nothing first.
WorthResult MeasureWorth(std::span<const CareerRecord> careers, std::vector<std::string> kinds,
                         int repeats, int jobs) {
    struct Fight {
        // Points into the caller's careers, which must stay unchanged until all the workers are
        // done.
        const CareerRecord* career;
        std::size_t battle;
        // Numbered across all careers, while `battle` restarts in each: if the first career has 3
        // saves, the second one's battle 0 is save 3.
        int save;
        int repeat;
        // Empty for the fight with no extra level.
        std::string kind;
    };
    std::vector<Fight> plan;
    int save = 0;
    for (const CareerRecord& career : careers)
        for (std::size_t battle = 0; battle < career.saves.size(); ++battle, ++save)
            for (int repeat = 0; repeat < repeats; ++repeat) {
                // One plain fight and one for each kind, per repeat: 10 saves, 2 repeats and 3
                // kinds make 80 fights.
                plan.push_back({&career, battle, save, repeat, ""});
                for (const std::string& kind : kinds)
                    plan.push_back({&career, battle, save, repeat, kind});
            }
    WorthResult result;
    // Moved only now, because the loops above still read it; the plan keeps its own copies of the
    // names.
    result.kinds = std::move(kinds);
    result.failed = PlayInWorkers(
        plan.size(), jobs,
        [&](std::size_t job) {
            // Runs in the child, which sees the plan as it stood at the fork.
            const Fight& fight = plan[job];
            CareerLimits limits;
            limits.playSeconds = 3600;
            limits.battles = 1;
            limits.style = fight.career->style;
            limits.save = fight.career->saves[fight.battle];
            limits.extraLevel = fight.kind;
            limits.spendsInMenu = false;
            return PlayCareer(WorthSeed(fight.career->seed, fight.battle, fight.repeat), limits);
        },
        [&](std::size_t job, CareerRecord record) {
            // Runs in the parent. Save and repeat go into the result because finishing order says
            // nothing about which fights belong together.
            const Fight& fight = plan[job];
            // A level the game refused, or a battle that never ended, pairs with nothing.
            if (record.battles.size() != 1 || (!fight.kind.empty() && record.extraLevelPrice < 0))
                return;
            result.battles.push_back({fight.save, fight.repeat, record.battles.front().arena,
                                      fight.kind, record.battles.front().won,
                                      record.extraLevelPrice});
        },
        [&](std::size_t job) {
            return "the battle again from seed " + std::to_string(plan[job].career->seed) +
                   "'s save " + std::to_string(plan[job].battle);
        });
    return result;
}

}  // namespace

// Returns 2 when the content folder is missing, 1 when output cannot be written or any job failed,
// and 0 otherwise.
int RunSimulate(const SimulateOptions& options, const std::string& defaultContent) {
    const std::string content = options.contentPath.empty() ? defaultContent : options.contentPath;
    std::error_code error;
    if (!std::filesystem::is_directory(content, error)) {
        std::cerr << "deepcast simulate: --content " << content << " is not a folder\n";
        return 2;
    }
    // Has to come before the first fork, so that the workers inherit it.
    engine::Sprites::SetContentRoot(content);
    std::filesystem::create_directories(options.outputFolder, error);
    // The return value would not do here: it is also false when the folder already exists.
    if (error) {
        std::cerr << "deepcast simulate: cannot make the folder " << options.outputFolder << ": "
                  << error.message() << '\n';
        return 1;
    }

    CareerLimits limits;
    limits.playSeconds = options.hours * 3600;
    // A ladder run is a single battle, whatever --battles says.
    limits.battles = options.ladder ? 1 : options.battles;
    // Saves are kept only when the worth pass will need them.
    limits.keepSaves = options.worthRepeats > 0;
    struct Run {
        std::uint64_t seed;
        int arena;
        autoplay::Style style;
    };
    std::vector<Run> plan;
    // Outside the ladder the single pass leaves every career starting at arena 0.
    const int arenas = options.ladder ? ArenaCount(content) : 1;
    // Every style gets the same seeds. On a ladder of 10 arenas, 3 styles and 16 runs make 480
    // jobs.
    for (autoplay::Style style : options.styles)
        for (int run = 0; run < options.runs; ++run)
            for (int arena = 0; arena < arenas; ++arena)
                plan.push_back({options.seed + static_cast<std::uint64_t>(run), arena, style});
    // The core count may be reported as 0 when it is unknown, hence at least one worker.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    const auto started = std::chrono::steady_clock::now();
    std::vector<CareerRecord> careers;
    int failed = PlayInWorkers(
        plan.size(), jobs,
        [&](std::size_t job) {
            CareerLimits run = limits;
            run.startArena = plan[job].arena;
            run.style = plan[job].style;
            return PlayCareer(plan[job].seed, run);
        },
        [&](std::size_t, CareerRecord career) { careers.push_back(std::move(career)); },
        [&](std::size_t job) { return "the run with seed " + std::to_string(plan[job].seed); });
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Undoes the finishing order of the workers. The arena breaks ties on the ladder, where one
    // seed is played once per arena; a career without battles has no first arena to read.
    std::sort(careers.begin(), careers.end(), [](const CareerRecord& a, const CareerRecord& b) {
        if (a.style != b.style) return a.style < b.style;
        return a.seed < b.seed || (a.seed == b.seed && !a.battles.empty() && !b.battles.empty() &&
                                   a.battles.front().arena < b.battles.front().arena);
    });

    // Up to one hour the curve has a point every 5 minutes, beyond that every 15: 6 hours make 24
    // steps.
    Report report = Summarize(careers, options.hours, options.hours <= 1 ? 5 : 15);
    // Single battles make no progression curve.
    if (options.ladder) report.curve.clear();
    PrintReport(report, std::cout);
    double played = 0;
    for (const CareerRecord& career : careers) played += career.playTime;
    // The speedup is game seconds per wall second and worker. 345600 game seconds in 100 s on 8
    // workers give 432; places beyond the number of jobs stay idle and are not counted.
    std::printf("simulate played=%zu jobs=%d wall_s=%.1f game_h=%.2f speedup_per_core=%.0f\n",
                careers.size(), jobs, wall, played / 3600,
                wall > 0 ? played / (wall * std::min<std::size_t>(jobs, plan.size())) : 0.0);

    std::vector<StyleFigures> styles;
    for (autoplay::Style style : options.styles) {
        // Copied into a vector of their own because the summary takes one contiguous span.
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
    PrintLongBattles(careers, std::cout);
    // Comes after the career figures are written, so a failure from here on leaves those four
    // files in place.
    if (options.worthRepeats > 0) {
        const WorthResult worth = MeasureWorth(careers, UpgradeKinds(content),
                                               options.worthRepeats, jobs);
        failed += worth.failed;
        const std::vector<UpgradeWorth> rows = SummarizeWorth(worth.battles, worth.kinds);
        PrintWorthByArena(worth.battles, worth.kinds, report.arenas, std::cout);
        WriteUpgradesCsv(rows, std::cout);
        std::ofstream upgradesCsv(folder / "upgrades.csv");
        WriteUpgradesCsv(rows, upgradesCsv);
        if (!upgradesCsv) {
            std::cerr << "deepcast simulate: cannot write upgrades.csv into "
                      << options.outputFolder << '\n';
            return 1;
        }
        std::cout << "wrote upgrades.csv into " << folder.string() << '\n';
    }
    // Failed jobs do not hold back the figures, which are made from the records that came back;
    // they show only in the exit code and the messages.
    return failed == 0 ? 0 : 1;
}

}  // namespace deepcast
