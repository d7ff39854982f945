#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace deepcast {

// The command line of the deepcast program.
struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;  // none: a fresh seed every run
    std::string savePath;               // the saved-progress store
    std::string scriptPath;             // empty: no script, play until the user quits
    std::string logPath;                // empty: the debug log goes to standard error
    bool verbose = false;               // standard error hears the whole log, not its warnings
    float frameTime = 1.0f / 60.0f;     // seconds per headless frame
    bool fixedFrames = false;           // --dt given: a window steps frames of frameTime too
    bool softwareRenderer = false;      // draw the window with the software renderer
    std::string screenshotPath;         // empty: none; else saved after the script or at exit
    std::string scene = "Loading";      // the scene the program opens: the loading screen
    std::string contentPath;            // empty: the content folder the build assembled
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is valid
};

// Parses the arguments after the program name. `defaultSavePath` is used when --save is absent.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments,
                           std::string defaultSavePath);

// "<dataHome>/deepcast/progress.db", where dataHome is $XDG_DATA_HOME, else ~/.local/share, else
// the current folder. The arguments are the environment's values, null when unset.
std::string DefaultSavePath(const char* xdgDataHome, const char* home);

// The usage text, one option a line, ending with a newline.
std::string Usage();

}  // namespace deepcast
