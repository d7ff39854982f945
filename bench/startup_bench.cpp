// Start-up of the real program without a window. Prints:
//   startup case=headless first_frame_ms=T peak_mib=M
// the median wall time from its start to its exit after one stepped frame of the GAME scene (an
// existing store, the content and the scene included), and its peak resident memory.
#include <cstdio>

#include "bench/Bench.h"
#include "bench/Program.h"

namespace {

static bench::Register startUp("startup", [] {
    bench::ProgramRun run = bench::RunProgram("--headless", "frames 1\n", 15);
    if (!run.ok) {
        std::printf("startup case=headless failed: %s\n", run.why.c_str());
        return;
    }
    std::printf("startup case=headless first_frame_ms=%.1f peak_mib=%.1f\n", run.medianMs,
                run.medianPeakMib);
});

}  // namespace
