/*
 * Checks what surrounds a scene: loading and switching scenes, the clocks, random numbers, object
 * pools and the log. The loading tests register builders by name, open a scene and step frames,
 * since a load asked for through LoadScene or LoadSceneAsync takes effect at the end of a step.
 * Refusals are checked by a false result together with the number of lines in a LogCapture, made
 * just before so that earlier lines do not count. Time, Random and Log are reached through static
 * functions, so the tests set the scale or the seed they depend on first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

// Lives outside the scenes and counts how often the builder ran; a scene load does not reset it.
int survivingGlobal = 0;

struct Marker : Component {
    std::vector<std::string>* journal = nullptr;
    // Runs while the old scene is torn down, when the object can still reach its scene.
    void OnDestroy() override { journal->push_back(gameObject().scene().name() + " gone"); }
};

TEST(Runtime, SceneLoadHappensAtEndOfFrameAndGlobalsSurvive) {
    // Declared before the runtime and so destroyed after it: the last scene's marker still writes
    // here as the runtime goes.
    std::vector<std::string> journal;
    Runtime runtime;
    auto builder = [&](Scene& s) {
        ++survivingGlobal;
        s.CreateObject("thing").AddComponent<Marker>().journal = &journal;
    };
    runtime.Register("Loading", builder);
    runtime.Register("GAME", builder);
    ASSERT_TRUE(runtime.OpenScene("Loading"));
    EXPECT_EQ(runtime.activeSceneName(), "Loading");

    struct Loader : Component {
        void OnUpdate() override { Runtime::Current().LoadScene("GAME"); }
    };
    runtime.scene().CreateObject("loader").AddComponent<Loader>();
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.activeSceneName(), "GAME");
    // The scene just loaded has a marker too, but that one is still alive.
    EXPECT_EQ(journal, (std::vector<std::string>{"Loading gone"}));
    EXPECT_EQ(survivingGlobal, 2);

    LogCapture log;
    EXPECT_FALSE(runtime.LoadScene("Nowhere"));
    // Scenes can also be named by index, in the order of registration; only 0 and 1 exist here.
    EXPECT_FALSE(runtime.LoadScene(7));
    EXPECT_EQ(log.Lines().size(), 2u);
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.activeSceneName(), "GAME");

    ASSERT_TRUE(runtime.LoadScene(0));
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.activeSceneName(), "Loading");
}

TEST(Runtime, BackgroundLoadReportsProgressThenSwitches) {
    Runtime runtime;
    runtime.Register("Loading", [](Scene&) {});
    runtime.Register("GAME", [](Scene&) {});
    runtime.OpenScene("Loading");
    auto load = runtime.LoadSceneAsync("GAME");
    ASSERT_TRUE(load);
    std::vector<float> progress;
    // The old scene stays active until the step that completes the load. Progress is read after
    // each step, so the last value is the finished one, exactly 1.
    while (!load->isDone()) {
        EXPECT_EQ(runtime.activeSceneName(), "Loading");
        runtime.Step(0.1f);
        progress.push_back(load->progress());
    }
    EXPECT_EQ(runtime.activeSceneName(), "GAME");
    EXPECT_EQ(progress.size(), static_cast<std::size_t>(Runtime::kBackgroundLoadFrames));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST(Runtime, OpeningInsideAFrameWaitsAndEveryOutstandingLoadCompletes) {
    Runtime runtime;
    runtime.Register("Loading", [](Scene&) {});
    runtime.Register("GAME", [](Scene&) {});
    runtime.Register("RunnerGame", [](Scene&) {});
    runtime.OpenScene("Loading");

    struct Opener : Component {
        void OnUpdate() override { Runtime::Current().OpenScene("GAME"); }
    };
    runtime.scene().CreateObject("opener").AddComponent<Opener>();
    LogCapture log;
    runtime.Step(0.1f);  // the opener's scene is not torn down under it
    EXPECT_EQ(runtime.activeSceneName(), "GAME");
    // Opening from inside a frame is put off to its end and logs one line.
    EXPECT_EQ(log.Lines().size(), 1u);

    auto first = runtime.LoadSceneAsync("RunnerGame");
    runtime.Step(0.1f);
    auto second = runtime.LoadSceneAsync("Loading");  // replaces the first
    while (!second->isDone()) runtime.Step(0.1f);
    EXPECT_EQ(runtime.activeSceneName(), "Loading");
    EXPECT_TRUE(first->isDone());  // a loading screen waiting on it is not left hanging

    auto background = runtime.LoadSceneAsync("RunnerGame");
    runtime.LoadScene("GAME");  // a plain load replaces the background one
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.activeSceneName(), "GAME");
    EXPECT_TRUE(background->isDone());
    // Long enough for the background load to have finished, had it still been running.
    runtime.StepFrames(Runtime::kBackgroundLoadFrames, 0.1f);
    EXPECT_EQ(runtime.activeSceneName(), "GAME");
}

TEST(Time, ScaledAndUnscaledClocks) {
    Runtime runtime;
    // Each frame of 0.5 s counts as 1 s of scaled time, so three frames make 3 s on the scaled
    // clock and 1.5 s on the other.
    Time::setTimeScale(2);
    runtime.StepFrames(3, 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(Time::time(), 3.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.5);
    EXPECT_EQ(Time::frameCount(), 3u);
}

TEST(Random, SameSeedSameDrawsAndRangesHold) {
    // Mixes whole and floating draws, so both kinds must repeat as one sequence. Small integers
    // are exact in a float, so the lists can be compared for equality.
    auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(-3, 4)));
            out.push_back(Random::Range(-1.0f, 1.0f));
        }
        return out;
    };
    Random::Seed(42);
    auto first = draws();
    Random::Seed(42);
    EXPECT_EQ(first, draws());

    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper end is left out for integers, so 2 is the highest draw, while the check on
        // floats below accepts both ends.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = Random::Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // A range without width returns its single bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(ObjectPool, ReusesMostRecentlyReleasedAndRefusesDoubleRelease) {
    int created = 0, destroyed = 0;
    std::vector<int> events;
    // The callbacks make an item, then run on Get, on Release and on destruction. An item is its
    // creation number, so getting the first one is noted as 1 and releasing it as -1.
    ObjectPool<int> pool({[&] { return ++created; }, [&](int& v) { events.push_back(v); },
                          [&](int& v) { events.push_back(-v); }, [&](int&) { ++destroyed; }},
                         true, 4, 2);
    int a = pool.Get(), b = pool.Get(), c = pool.Get();
    EXPECT_EQ(created, 3);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Get(), b);  // the most recently released first

    LogCapture log;
    EXPECT_FALSE(pool.Release(a));  // already idle
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(pool.idleCount(), 1u);

    pool.Release(b);
    pool.Release(c);  // beyond the maximum idle size: destroyed
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.idleCount(), 2u);
    // The refused release of a leaves no entry. The release callback still runs for c, though c is
    // then destroyed and not kept.
    EXPECT_EQ(events, (std::vector<int>{1, 2, 3, -1, -2, 2, -2, -3}));
}

TEST(ObjectPool, HandlesDestroyedWhileIdleAreNeverHandedOut) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    // The last three callbacks may be left null.
    ObjectPool<Ref<GameObject>> pool(
        {[&] { return Ref<GameObject>(scene.CreateObject("fresh")); }, nullptr, nullptr, nullptr});
    Ref<GameObject> a = pool.Get();
    pool.Release(a);
    Destroy(*a);  // e.g. its parent went away
    runtime.Step(0.1f);
    // The idle handle reads null by now, so the pool makes a fresh object instead of handing it
    // out.
    Ref<GameObject> b = pool.Get();
    EXPECT_TRUE(b);
    LogCapture log;
    // A handle whose object is gone cannot be released; the attempt is logged.
    EXPECT_FALSE(pool.Release(a));
    EXPECT_EQ(log.Lines().size(), 1u);

    // An item released in the frame its parent is destroyed goes with it and is not handed out
    // again; one destroyed while handed out is discarded from the count.
    GameObject& parent = scene.CreateObject("shooter");
    b->transform().SetParent(&parent.transform());
    Destroy(parent);
    EXPECT_TRUE(pool.Release(b));
    EXPECT_EQ(pool.idleCount(), 0u);
    Ref<GameObject> c = pool.Get();
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.activeCount(), 1u);
    pool.Discard(c);
    EXPECT_EQ(pool.activeCount(), 0u);
}

// What a line quotes can neither end the line, hide text, turn it around nor drive a terminal.
TEST(Log, QuoteEscapesWhatWouldSplitHideOrForgeALine) {
    const std::pair<std::string, std::string> cases[] = {
        {"Gold", "\"Gold\""},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"a\nb\rc\td", R"("a\nb\rc\td")"},
        {"\x1b[2Jred", R"("\x1b[2Jred")"},
        {"nel\xc2\x85" "end", R"("nel\u{0085}end")"},
        {"line\xe2\x80\xa8sep", R"("line\u{2028}sep")"},
        {"\xe2\x80\xae" "fdp.exe", R"("\u{202e}fdp.exe")"},
        {"zero\xe2\x80\x8bwidth", R"("zero\u{200b}width")"},
        {"bad \xff\xc0\x80 bytes", R"("bad \xff\xc0\x80 bytes")"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {std::string(200, 'a'), "\"" + std::string(120, 'a') + "...\""},
    };
    for (const auto& [text, quoted] : cases) EXPECT_EQ(Log::Quote(text), quoted) << text;
}

TEST(Log, SinkRemovedDuringAWriteIsSafe) {
    std::vector<std::string> seen;
    // Exists before the second sink does, so that the first sink's callback can refer to it.
    auto second = std::make_unique<Log::SinkHandle>();
    Log::SinkHandle first = Log::AddSink([&](LogLevel, std::string_view text) {
        seen.push_back("first " + std::string(text));
        second.reset();  // removes the other sink while this write runs
    });
    *second = Log::AddSink(
        [&](LogLevel, std::string_view text) { seen.push_back("second " + std::string(text)); });
    Log::Info("a");
    Log::Info("b");
    // There is no "second a": the sink is removed at once, so even the write in progress passes it
    // by. On "b" the reset finds the pointer already empty and does nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"first a", "first b"}));
}

}  // namespace
