/*
 * Runs the game or, in builds with DEEPCAST_SIMULATE, the balance simulator. Both parse first,
 * then handle an error (usage on standard error, exit code 2), then help (standard output, 0), and
 * otherwise return the run's own result.
 */
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "App.h"
#include "Options.h"
#ifdef DEEPCAST_SIMULATE
#include "Simulate.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
#ifdef DEEPCAST_SIMULATE
    // Only the first argument selects the simulator; the word is dropped before the rest is
    // parsed.
    if (!arguments.empty() && arguments.front() == "simulate") {
        const std::vector<std::string_view> rest(arguments.begin() + 1, arguments.end());
        deepcast::ParsedSimulateOptions parsed = deepcast::ParseSimulateOptions(rest);
        if (!parsed.error.empty()) {
            std::cerr << "deepcast simulate: " << parsed.error << '\n' << deepcast::SimulateUsage();
            return 2;
        }
        if (parsed.options.help) {
            std::cout << deepcast::SimulateUsage();
            return 0;
        }
        return deepcast::RunSimulate(parsed.options, DEEPCAST_CONTENT_DIR);
    }
#endif
    deepcast::ParsedOptions parsed = deepcast::ParseOptions(
        arguments, deepcast::DefaultSavePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    // Tested before help, so "--help --bad" reports the unknown option and exits with 2.
    if (!parsed.error.empty()) {
        std::cerr << "deepcast: " << parsed.error << '\n' << deepcast::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << deepcast::Usage();
        return 0;
    }
    return deepcast::Run(parsed.options);
}
