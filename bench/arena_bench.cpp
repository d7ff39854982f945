// Heap allocations of the real game while it plays the first arena, headless, from a new player's
// store, the whole process counted. Lines read
//   arena case=NAME game_s=S allocations=N
// battle_without_throw: the second 10 s of a 20 s battle in which no hook is thrown (the waves
// come, enemies walk, fight and die); second_throw: a whole throw, from its tap to the heroes it
// brings, after a first one alike; later_throws: the eight throws after those two, in the same
// battle, whose catches find the hero pools (filled before play for two throws) used up while
// the heroes of the earlier throws still fight, and make the rest.

#include <cstdio>
#include <string_view>

#include "bench/Bench.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

// The game as the program runs it without a window: an empty store, the GAME scene, and a log
// that someone reads (the lines are made as in a real run, then dropped).
struct Game {
    SaveStore store;
    HeadlessBackend backend;  // the frame loop's audio and drawing, doing nothing
    Runtime runtime;
    Log::SinkHandle log = Log::AddSink([](LogLevel, std::string_view) {});

    Game() {
        Random::Seed(1);
        Screen::SetSize(1080, 1920);
        SaveStore::SetCurrent(&store);
        RegisterScenes(runtime);
        runtime.OpenScene("GAME");
        Wait(1);
        Press("PlayButton");
    }
    ~Game() {
        Pointer::Set(false, {});
        SaveStore::SetCurrent(nullptr);
    }

    void Wait(float seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame), kFrame); }

    // Presses the active button called `name`, as a tap does; false when there is none.
    bool PressIfShown(std::string_view name) {
        for (const auto& object : runtime.scene().objects())
            if (object->name() == name && object->activeInHierarchy())
                if (auto* button = object->GetComponent<Button>()) {
                    button->Press();
                    return true;
                }
        return false;
    }
    void Press(std::string_view name) {
        if (!PressIfShown(name))
            std::printf("# no button %.*s to press\n", static_cast<int>(name.size()), name.data());
    }

    // One throw as first_battle.txt plays it: the first power-up card taken if a choice is open,
    // the hook steered across the shallow water and back, the wait for the camera to bring the
    // catch up, and the first card of a choice it brought.
    void Throw() {
        PressIfShown("SelectButton0");
        Press("StartThrowButton");
        Wait(2.5f);
        for (int i = 0; i < 3; ++i) {
            Pointer::Set(true, {240, 960});
            Wait(1);
            Pointer::Set(true, {840, 960});
            Wait(1);
        }
        Pointer::Set(false, {840, 960});
        Wait(4);
        PressIfShown("SelectButton0");
    }
};

void Print(const char* name, double seconds, std::uint64_t before) {
    std::printf("arena case=%s game_s=%.1f allocations=%llu\n", name, seconds,
                static_cast<unsigned long long>(bench::Allocations() - before));
}

static bench::Register arena("arena", [] {
    Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    {
        Game game;
        game.Wait(10);
        const std::uint64_t before = bench::Allocations();
        game.Wait(10);
        Print("battle_without_throw", 10, before);
    }
    {
        Game game;
        game.Throw();
        const std::uint64_t before = bench::Allocations();
        game.Throw();
        Print("second_throw", 12.5, before);
        constexpr int kLaterThrows = 8;
        const std::uint64_t later = bench::Allocations();
        for (int i = 0; i < kLaterThrows; ++i) game.Throw();
        Print("later_throws", 12.5 * kLaterThrows, later);
    }
});

}  // namespace
