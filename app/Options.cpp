/*
 * Turns the argument list into an Options value or one error message, and supplies the default
 * store path and the usage text. Parsing is a single pass from left to right that stops at the
 * first bad argument, so later mistakes go unreported. Nothing here reads the environment or
 * prints: the caller passes the environment's values in and acts on the error and the help flag.
 * The parse loop and the usage text are kept in step by hand.
 */
#include "Options.h"

#include <cmath>
#include <filesystem>

#include "engine/core/ParseNumber.h"

namespace deepcast {

using engine::ParseWhole;

// A repeated option overwrites its earlier value, so the last one wins. After an error the options
// hold whatever was read before it; test the error first.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments,
                           std::string defaultSavePath) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    options.savePath = std::move(defaultSavePath);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (option == "--software") {
            options.softwareRenderer = true;
            continue;
        }
        if (option == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // Must agree with the branches below: a name added only here would fall through to the
        // last else and set the log path.
        bool takesValue = option == "--seed" || option == "--save" || option == "--script" ||
                          option == "--log" || option == "--dt" || option == "--screenshot" ||
                          option == "--scene" || option == "--content";
        if (!takesValue) {
            parsed.error = "unknown option '" + std::string(option) + "'";
            return parsed;
        }
        if (i + 1 == arguments.size()) {
            parsed.error = std::string(option) + " needs a value";
            return parsed;
        }
        // Taken as it stands, even when it looks like an option: "--save --verbose" stores
        // "--verbose" as the path and leaves verbose off.
        std::string_view value = arguments[++i];
        if (option == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseWhole(value, seed)) {
                parsed.error =
                    "--seed needs a whole number 0 or more, got '" + std::string(value) + "'";
                return parsed;
            }
            options.seed = seed;
        } else if (option == "--dt") {
            // A NaN compares false with both bounds, so the range tests alone would let it
            // through; isfinite stops it.
            float seconds = 0;
            // Longer than a second a frame is no frame rate a game runs at.
            if (!ParseWhole(value, seconds) || !std::isfinite(seconds) || seconds <= 0 ||
                seconds > 1) {
                parsed.error = "--dt needs seconds per frame, more than 0 and at most 1, got '" +
                               std::string(value) + "'";
                return parsed;
            }
            options.frameTime = seconds;
            // Kept apart from frameTime because "--dt" may give the default value itself, which
            // could not be told from no --dt.
            options.fixedFrames = true;
        } else if (value.empty()) {
            // Only the text options get here. An empty value is refused because an empty script,
            // log, screenshot or content path already means the option was not given.
            parsed.error = std::string(option) + (option == "--scene"     ? " needs a scene name"
                                                  : option == "--content" ? " needs a folder name"
                                                                          : " needs a file name");
            return parsed;
        } else if (option == "--scene") {
            options.scene = value;
        } else if (option == "--content") {
            options.contentPath = value;
        } else if (option == "--screenshot") {
            options.screenshotPath = value;
        } else if (option == "--save") {
            options.savePath = value;
        } else if (option == "--script") {
            options.scriptPath = value;
        } else {
            options.logPath = value;
        }
    }
    return parsed;
}

// An empty variable counts as unset. With no XDG value and a home of "/home/u" the result is
// "/home/u/.local/share/deepcast/progress.db". The path is only put together; no folder is
// created.
std::string DefaultSavePath(const char* xdgDataHome, const char* home) {
    std::filesystem::path dataHome;
    if (xdgDataHome && *xdgDataHome) {
        dataHome = xdgDataHome;
    } else if (home && *home) {
        dataHome = std::filesystem::path(home) / ".local" / "share";
    } else {
        dataHome = ".";
    }
    return (dataHome / "deepcast" / "progress.db").string();
}

std::string Usage() {
    // The defaults quoted here, such as 1/60 and Loading, repeat the initial values in Options and
    // must change with them.
    return "usage: deepcast [options]\n"
           "       deepcast simulate [options]   balance simulator (deepcast simulate --help)\n"
           "  --headless        run without a window or sound device\n"
           "  --seed N          seed the random generator (a whole number)\n"
           "  --save FILE       saved-progress store (default: the user's data folder)\n"
           "  --script FILE     run an automation script, then exit\n"
           "  --log FILE        write the whole debug log to FILE; standard error then hears none\n"
           "  --verbose         write the whole debug log to standard error, not only its warnings\n"
           "                    and errors\n"
           "  --dt SECONDS      frame time (default 1/60); a window given one steps its frames\n"
           "                    as fast as it draws them, not on the clock\n"
           "  --software        draw the window with the software renderer\n"
           "  --screenshot FILE save a PNG of the last frame, after the script or at exit\n"
           "  --scene NAME      the scene to open: Loading (default; it loads GAME), GAME,\n"
           "                    RunnerGame, BoatGame or Demo, the engine demo\n"
           "  --content DIR     read the game's content from DIR (default: the built one)\n"
           "  --help            print this and exit\n";
}

}  // namespace deepcast
