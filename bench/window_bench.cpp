// The window on the real video path: run this under a display (xvfb-run -a -s "-screen 0
// 1080x1920x24" build/release/bench/deepcast_bench window). Prints, one line each:
//   scale case=game_window_rest n=OBJECTS ns_per_object=NS allocations_per_frame=A
//   scale case=game_window_throw n=OBJECTS ns_per_object=NS allocations_per_frame=A
//       a frame (step and present, uncapped) of the GAME scene in a 540 x 960 window drawn by
//       the software renderer, at rest and while the hook is steered up through the catch
//   window case=NAME fps=F first_frame_ms=T peak_mib=M
//       the real program under the same display: frames a second it keeps over 600 frames,
//       start to the exit after its first presented frame, and its peak resident memory
// Every figure is the median of several runs. Without a display the case says so and prints
// nothing else.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Program.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/scene/Runtime.h"
#include "scenes/Scenes.h"

namespace {

using namespace engine;

// Median frame time and allocations per frame over `frames` frames of `runtime` drawn by
// `backend`, after a warm-up.
void MeasureFrames(const char* name, Runtime& runtime, Backend& backend, int frames) {
    auto frame = [&] {
        runtime.Step(1.0f / 60);
        backend.Present(runtime.scene());
    };
    for (int i = 0; i < 30; ++i) frame();
    std::vector<double> ns(static_cast<std::size_t>(frames));
    const std::uint64_t allocationsBefore = bench::Allocations();
    for (double& sample : ns) {
        auto start = std::chrono::steady_clock::now();
        frame();
        sample = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double allocations =
        static_cast<double>(bench::Allocations() - allocationsBefore) / frames;
    std::sort(ns.begin(), ns.end());
    const std::size_t objects = runtime.scene().objects().size();
    std::printf("scale case=%s n=%zu ns_per_object=%.1f allocations_per_frame=%.2f\n", name,
                objects, ns[ns.size() / 2] / static_cast<double>(objects), allocations);
}

void GameInAWindow() {
    SdlBackendOptions options;
    options.softwareRenderer = true;
    options.contentRoot = DEEPCAST_CONTENT_DIR;
    options.nineSliceInsets = {{"art/panel.png", 32}};
    options.pauseWhenUnfocused = false;
    std::string why;
    std::unique_ptr<Backend> backend = CreateSdlBackend(options, why);
    if (!backend) {
        std::printf("window: no window (%s)\n", why.c_str());
        return;
    }
    Runtime runtime;
    RegisterScenes(runtime);
    runtime.OpenScene("GAME");
    MeasureFrames("game_window_rest", runtime, *backend, 300);

    // Into the throw as a player plays it, then the hook steered while the camera rises.
    std::ostringstream out, err;
    ScriptRunner runner(*backend, runtime, out, err);
    runner.Run("tap StartThrowButton\nwait 2.5\nhold 540 960\nmove 300 900\n", "throw");
    MeasureFrames("game_window_throw", runtime, *backend, 120);
}

void TheProgram() {
    bench::ProgramRun first = bench::RunProgram("--software", "frames 1\n", 9);
    bench::ProgramRun many = bench::RunProgram("--software", "frames 601\n", 3);
    if (!first.ok || !many.ok) {
        std::printf("window case=program failed: %s\n", (first.ok ? many : first).why.c_str());
        return;
    }
    double fps = 600 / ((many.medianMs - first.medianMs) / 1000);
    std::printf("window case=program fps=%.1f first_frame_ms=%.1f peak_mib=%.1f\n", fps,
                first.medianMs, many.medianPeakMib);
}

static bench::Register window("window", [] {
    if (!bench::HasDisplay()) {
        std::printf("window: no display; run under xvfb-run for these figures\n");
        return;
    }
    GameInAWindow();
    TheProgram();
});

}  // namespace
