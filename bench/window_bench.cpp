// The window on the real video path: run it under a display, as
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/deepcast_bench window
// It prints one line per figure, as key=value pairs after the line's kind:
//   scale case=game_window_at_rest n=TOKENS ns_per_object=NS allocations_per_frame=A above_floor=F
//   scale case=game_window_throw n=TOKENS ns_per_object=NS allocations_per_frame=A above_floor=F
//       a frame of the GAME scene (step and present, not held to 60 a second) in a 540 x 960
//       window drawn by the software renderer: the median frame at rest, and the frames of a whole
//       throw on average; n is the tokens in the field, as in the headless scale cases;
//       above_floor is allocations_per_frame less the floor below
//   scale case=window_present_floor n=0 ns_per_object=NS allocations_per_frame=A
//       an empty scene presented in the same window: what SDL's present allocates a frame on its
//       own (the X11 framebuffer update waits for the display with a round trip, whose reply
//       libX11 allocates), which no drawing of ours can avoid
//   window case=first_battle frames=N core_percent_at_60fps=P
//       content/scripts/first_battle.txt played in the same 540 x 960 software window, from the
//       menu to a tower's fall: the processor time it took (user and system, this process) over
//       the time its frames last at 60 a second, as a share of one core
//   window case=program fps=F fps_from_start=S first_frame_ms=T peak_mib=M
//       the real program in the same display with --software: the frames a second it keeps over
//       600 frames of the GAME scene after its first second, and over its first 600 frames from
//       the start (the loading screen, the switch to the GAME scene and its first frames in them),
//       the median time from its start to its exit after its first presented frame, and its peak
//       resident memory
// Without a display it says so and prints no figure.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Hook/Hook.h"
#include "bench/Bench.h"
#include "bench/Program.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/input/Pointer.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;

void Print(const char* name, std::size_t tokens, double frameNs, double allocations,
           std::optional<double> floor = std::nullopt) {
    std::printf("scale case=%s n=%zu ns_per_object=%.1f allocations_per_frame=%.2f", name, tokens,
                frameNs / static_cast<double>(std::max<std::size_t>(tokens, 1)), allocations);
    if (floor) std::printf(" above_floor=%.2f", allocations - *floor);
    std::printf("\n");
}

// Median time and allocations a frame over `count` frames.
template <typename Frame>
std::pair<double, double> Measure(int count, Frame&& frame) {
    std::vector<double> ns(static_cast<std::size_t>(count));
    std::uint64_t allocations = bench::Allocations();
    for (double& sample : ns) {
        auto start = Clock::now();
        frame();
        sample = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    allocations = bench::Allocations() - allocations;
    std::nth_element(ns.begin(), ns.begin() + ns.size() / 2, ns.end());
    return {ns[ns.size() / 2], static_cast<double>(allocations) / count};
}

// The game's window as a player's machine without a graphics card draws it; says why when there
// is none.
std::unique_ptr<Backend> OpenWindow() {
    SdlBackendOptions options;
    options.softwareRenderer = true;
    options.contentRoot = DEEPCAST_CONTENT_DIR;
    options.nineSliceInsets = {{"art/panel.png", 32}};
    options.pauseWhenUnfocused = false;
    std::string why;
    std::unique_ptr<Backend> backend = CreateSdlBackend(options, why);
    if (!backend) std::printf("window: no window (%s)\n", why.c_str());
    return backend;
}

void GameInAWindow() {
    std::unique_ptr<Backend> backend = OpenWindow();
    if (!backend) return;
    SaveStore store;
    SaveStore::SetCurrent(&store);
    Pointer::Set(false, {});
    Runtime runtime;
    auto frame = [&] {
        runtime.Step(kFrame);
        backend->Present(runtime.scene());
    };
    // No scene opened yet: an empty one.
    for (int i = 0; i < 60; ++i) frame();
    const auto [floorNs, floor] = Measure(300, frame);
    Print("window_present_floor", 0, floorNs, floor);

    RegisterScenes(runtime);
    runtime.OpenScene(kGameSceneName);
    for (int i = 0; i < 60; ++i) frame();
    const std::size_t tokens = runtime.scene().FindAllWithTag("HookedHero").size();
    const auto [restNs, rest] = Measure(300, frame);
    Print("game_window_at_rest", tokens, restNs, rest, floor);

    // A whole throw, from the press to its end, once a first throw has warmed the scene up.
    Hook* hook = nullptr;
    for (const auto& object : runtime.scene().objects())
        if ((hook = object->GetComponent<Hook>())) break;
    if (!hook) {
        std::printf("window: the GAME scene has no hook\n");
        SaveStore::SetCurrent(nullptr);
        return;
    }
    bool ended = false;
    Subscription ending = Hook::onThrowEnding.Subscribe([&] { ended = true; });
    auto throwOnce = [&] {
        ended = false;
        hook->ResetThrowCount();
        hook->StartThrow();
        int frames = 0;
        for (; !ended && frames < 3600; ++frames) frame();
        return frames;
    };
    throwOnce();
    std::uint64_t allocations = bench::Allocations();
    auto start = Clock::now();
    const int frames = throwOnce();
    const double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    allocations = bench::Allocations() - allocations;
    Print("game_window_throw", tokens, elapsed / frames, static_cast<double>(allocations) / frames,
          floor);
    SaveStore::SetCurrent(nullptr);
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void FirstBattleInAWindow() {
    std::unique_ptr<Backend> backend = OpenWindow();
    if (!backend) return;
    SaveStore store;
    SaveStore::SetCurrent(&store);
    Pointer::Set(false, {});
    Random::Seed(1);
    Runtime runtime;
    std::ostringstream out, err;
    ScriptRunner runner(*backend, runtime, out, err);
    RegisterScenes(runtime);
    runtime.OpenScene(kGameSceneName);
    const std::uint64_t firstFrame = Time::frameCount();
    const double start = ProcessorSeconds();
    const int code = runner.RunFile(DEEPCAST_SOURCE_DIR "/content/scripts/first_battle.txt");
    const double used = ProcessorSeconds() - start;
    const auto frames = static_cast<double>(Time::frameCount() - firstFrame);
    SaveStore::SetCurrent(nullptr);
    if (code != 0 || frames == 0) {
        std::printf("window case=first_battle failed: %s\n", err.str().c_str());
        return;
    }
    std::printf("window case=first_battle frames=%.0f core_percent_at_60fps=%.1f\n", frames,
                100 * used / (frames / 60));
}

void TheProgram() {
    // From the start the program plays the loading screen and then builds the GAME scene inside
    // those frames, and a scene's first frames decode the images they draw first. The frame rate
    // of play is measured over 600 frames of the GAME scene opened directly, after its first
    // second; the rate over the first 600 frames from the start, all of that included, beside it.
    bench::ProgramRun first = bench::RunProgram("--software", "frames 1\n", 9);
    bench::ProgramRun many = bench::RunProgram("--software", "frames 601\n", 3);
    bench::ProgramRun gameFirst = bench::RunProgram("--software --scene GAME", "frames 61\n", 5);
    bench::ProgramRun gameMany = bench::RunProgram("--software --scene GAME", "frames 661\n", 3);
    for (const bench::ProgramRun* run : {&first, &many, &gameFirst, &gameMany}) {
        if (!run->ok) {
            std::printf("window case=program failed: %s\n", run->why.c_str());
            return;
        }
    }
    auto fps = [](const bench::ProgramRun& one, const bench::ProgramRun& more) {
        return 600 / ((more.medianMs - one.medianMs) / 1000);
    };
    std::printf(
        "window case=program fps=%.1f fps_from_start=%.1f first_frame_ms=%.1f peak_mib=%.1f\n",
        fps(gameFirst, gameMany), fps(first, many), first.medianMs,
        std::max(many.medianPeakMib, gameMany.medianPeakMib));
}

static bench::Register window("window", [] {
    if (!bench::HasDisplay()) {
        std::printf("window: no display; run under xvfb-run for these figures\n");
        return;
    }
    GameInAWindow();
    FirstBattleInAWindow();
    TheProgram();
});

}  // namespace
