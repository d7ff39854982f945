#include <cstring>

#include "bench/Bench.h"

namespace bench {
std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}
}  // namespace bench

// Usage: deepcast_bench [substring] — runs every case whose name contains the substring.
int main(int argc, char** argv) {
    const char* filter = argc > 1 ? argv[1] : "";
    for (const auto& c : bench::Cases()) {
        if (std::strstr(c.name.c_str(), filter) == nullptr) continue;
        std::printf("== %s\n", c.name.c_str());
        c.run();
    }
    return 0;
}
