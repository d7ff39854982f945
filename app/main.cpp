#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "App.h"
#include "Options.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    deepcast::ParsedOptions parsed = deepcast::ParseOptions(
        arguments, deepcast::DefaultSavePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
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
