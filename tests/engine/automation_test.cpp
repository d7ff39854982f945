/*
 * Runs text scripts against an engine on a headless backend and checks the rules that decide
 * whether drawn labels are readable. Most tests hand a short script to `Run`, then compare its
 * result, the text on both streams, the button presses and the frames stepped. Several runs within
 * a test share one runner and one scene, so output, frame count and log lines carry over unless a
 * test clears them or takes a difference. The store, pointer and screen size are shared through
 * static calls, so the fixture sets or restores them. The frame-time tests build their own backend
 * and runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/TextCheck.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A headless backend, a frame loop, an empty store and a canvas holding a button "Go" whose
// presses are counted.
struct AutomationTest : ::testing::Test {
    // Declared first and so destroyed last: it remains valid while the runtime and its scene are
    // taken down.
    SaveStore store;
    HeadlessBackend backend;
    Runtime runtime;
    std::ostringstream out, err;
    // Built from the members above, so it has to be declared after them.
    ScriptRunner runner{backend, runtime, out, err};
    Scene& scene = runtime.scene();
    GameObject& canvas = scene.CreateObject("Canvas");
    int presses = 0;
    Button* go = nullptr;

    AutomationTest() {
        SaveStore::SetCurrent(&store);
        Pointer::Set(false, {});
        canvas.AddComponent<Canvas>();
        go = &MakeButton("Go", {0, 0});
        go->AddListener([this] { ++presses; });
    }
    ~AutomationTest() override {
        Pointer::Set(false, {});
        // One test shrinks the screen; this restores the 1080 x 1920 reference size that the
        // coordinates in the other tests assume.
        Screen::SetSize(1080, 1920);
    }

    // Returns 0 on success and 1 on failure. "t.txt" is only the name that errors carry; the
    // script comes from the string and no such file is read.
    int Run(std::string_view script) { return runner.Run(script, "t.txt"); }

    // A 200 x 100 image at `position` from the canvas centre.
    GameObject& MakeBox(std::string name, Vec2 position) {
        GameObject& object = scene.CreateObject(std::move(name), &canvas.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = {200, 100};
        object.AddComponent<Image>();
        return object;
    }
    // The box's image is what takes the press for the button; without a graphic that accepts
    // presses, a tap is refused, as the "Bare" button below shows.
    Button& MakeButton(std::string name, Vec2 position) {
        return MakeBox(std::move(name), position).AddComponent<Button>();
    }
};

TEST_F(AutomationTest, FailuresNameTheLineAndStopTheRun) {
    // Two objects of one name make any lookup of "Twin" ambiguous, and "Plain" has no text
    // component for the text commands to read.
    scene.CreateObject("Twin");
    scene.CreateObject("Twin");
    scene.CreateObject("Plain");
    struct Case {
        std::string script;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"frames 1\n\n# note\nfly away\ntap Go\n", "t.txt:4: unknown command 'fly'"},
        {"wait -1", "t.txt:1: wait needs a number of seconds, 0 or more, got '-1'"},
        {"wait soon", "t.txt:1: wait needs a number of seconds, 0 or more, got 'soon'"},
        {"wait 1e300", "t.txt:1: wait 1e300 is too long"},
        {"frames 2.5", "t.txt:1: frames needs a whole number of frames, 0 or more, got '2.5'"},
        {"hold 10", "t.txt:1: hold needs two numbers X Y (reference pixels), got '10'"},
        {"move 1 2 3", "t.txt:1: move needs two numbers X Y (reference pixels), got '1 2 3'"},
        {"release now", "t.txt:1: release takes no arguments, got 'now'"},
        {"text", "t.txt:1: text needs an object name"},
        {"position Nobody", "t.txt:1: no object named 'Nobody' in the scene"},
        {"active Twin", "t.txt:1: 2 objects are named 'Twin'; the name must be unique"},
        {"text Plain", "t.txt:1: 'Plain' has no text label"},
        {"expect-log", "t.txt:1: expect-log needs the text of a log line"},
        {"count", "t.txt:1: count needs a tag"},
        {"tap-if", "t.txt:1: tap-if needs an object name"},
        {"wait-until",
         "t.txt:1: wait-until needs a condition: active NAME, inactive NAME, text NAME "
         "\"TEXT\" or log \"TEXT\""},
        {"wait-until shown Go",
         "t.txt:1: wait-until needs a condition: active NAME, inactive "
         "NAME, text NAME \"TEXT\" or log \"TEXT\", got 'shown'"},
        {"wait-until inactive # soon", "t.txt:1: wait-until inactive needs an object name"},
        {"wait-until text Go Ready",
         "t.txt:1: wait-until text needs an object name and the text in double quotes"},
        {"wait-until text \"Ready\"",
         "t.txt:1: wait-until text needs an object name and the text in double quotes"},
        {"wait-until log \"Wave 2",
         "t.txt:1: wait-until log needs the text of a log line in double quotes"},
        {"wait-until log Wave \"2\"",
         "t.txt:1: wait-until log needs the text of a log line in double quotes"},
        {"wait-until active Go -1",
         "t.txt:1: wait-until needs a number of seconds, 0 or more, got '-1'"},
        {"wait-until log \"Wave\" soon",
         "t.txt:1: wait-until needs a number of seconds, 0 or more, got 'soon'"},
        {"wait-until active Go 1e300", "t.txt:1: wait-until 1e300 is too long"},
        {"wait-until active Twin", "t.txt:1: 2 objects are named 'Twin'; the name must be unique"},
        {"wait-until text Plain \"Ready\"", "t.txt:1: 'Plain' has no text label"},
        {"repeat x\nend", "t.txt:1: repeat needs a whole number of passes, 0 or more, got 'x'"},
        {"repeat -2\nend", "t.txt:1: repeat needs a whole number of passes, 0 or more, got '-2'"},
        {"repeat-until active Go 1.5\nend",
         "t.txt:1: repeat-until needs a whole number of passes, 0 or more, got '1.5'"},
        {"repeat-until\nend",
         "t.txt:1: repeat-until needs a condition: active NAME, inactive "
         "NAME, text NAME \"TEXT\" or log \"TEXT\""},
        {"repeat 2\n  frames 1\n  tap Nobody\nend",
         "t.txt:3: no object named 'Nobody' in the scene"},
        // Block errors are found before any line runs: the taps before them never press.
        {"tap Go\nend", "t.txt:2: end without a repeat to close"},
        {"tap Go\nrepeat 2\nend now", "t.txt:3: end takes no arguments, got 'now'"},
        {"tap Go\nrepeat 2\n  repeat 3\n  end\n", "t.txt:2: repeat has no end"},
        {"tap Go\nrepeat-until active Go\n", "t.txt:2: repeat-until has no end"},
        {"check-text", "t.txt:1: check-text cannot measure the frame: this backend draws nothing "
                       "to measure"},
        {"check-text now", "t.txt:1: check-text takes no arguments, got 'now'"},
        {"screenshot shot.png",
         "t.txt:1: cannot save the screenshot 'shot.png': the headless backend draws nothing, so "
         "it has no frame to save as shot.png"},
        // What a script quotes cannot drive the terminal nor forge another line.
        {"tap \x1b[2J\x1b]0;owned\x07Go",
         R"(t.txt:1: no object named '\x1b[2J\x1b]0;owned\x07Go' in the scene)"},
        {"tap A\xe2\x80\xa8t.txt:9: fine",
         R"(t.txt:1: no object named 'A\u{2028}t.txt:9: fine' in the scene)"},
        {"wait-until log \"\x1b[31m\" 0", R"(t.txt:1: log "\x1b[31m" did not hold within 0 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        err.str("");
        EXPECT_EQ(Run(c.script), 1);
        // Compares the whole stream, so a second message or a missing line end would fail the case
        // too.
        EXPECT_EQ(err.str(), c.error + "\n");
    }
    EXPECT_EQ(presses, 0);  // nothing after a failing line runs
}

TEST_F(AutomationTest, TapFailsAndTapIfSkipsForMissingLockedOrCoveredButtons) {
    // The next three buttons are out of use in different ways: not interactable, on an inactive
    // object, and with the component itself disabled. Each has its own reason in the table below.
    MakeButton("Locked", {0, 300}).setInteractable(false);
    MakeButton("Hidden", {0, 600}).gameObject().SetActive(false);
    MakeButton("Off", {300, 600}).setEnabled(false);
    MakeBox("Picture", {0, -300});
    Button& bare = MakeButton("Bare", {300, -600});
    bare.gameObject().GetComponent<Image>()->raycastTarget = false;
    // The canvas centre is (540, 960), so this button's centre is (540, 360). Cover is centred at
    // x 590 and spans 490 to 690, which takes in that point. Bare spans 740 to 940 and stays clear
    // of it, so its reason is its own.
    MakeButton("Under", {0, -600});
    MakeBox("Cover", {50, -600});  // created later, so drawn over Under
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Hidden", "not active"},
        {"Off", "its button is disabled"},
        {"Locked", "not interactable"},
        {"Under", "covered by 'Cover' at its centre (540, 360)"},
        {"Bare", "none of its graphics takes presses"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        err.str("");
        out.str("");
        EXPECT_EQ(Run("tap " + name), 1);
        EXPECT_EQ(err.str(), "t.txt:1: cannot tap '" + name + "': " + why + "\n");
        // `tap-if` gives the same reason as `tap`, but writes it to the output stream and lets the
        // script go on, so the run returns 0.
        EXPECT_EQ(Run("tap-if " + name), 0) << err.str();
        EXPECT_EQ(out.str(), name + ": skipped (" + why + ")\n");
    }
    out.str("");
    EXPECT_EQ(Run("tap-if Nobody"), 0) << err.str();
    EXPECT_EQ(out.str(), "Nobody: skipped (not in the scene)\n");
    // What can never take a tap is a fault of the script, also for tap-if.
    for (std::string command : {"tap", "tap-if"}) {
        err.str("");
        EXPECT_EQ(Run(command + " Picture"), 1);
        EXPECT_EQ(err.str(), "t.txt:1: 'Picture' is not a button\n");
    }
    err.str("");
    EXPECT_EQ(Run("tap Nobody"), 1);
    EXPECT_EQ(err.str(), "t.txt:1: no object named 'Nobody' in the scene\n");
    // Holds for every run so far in this test, the skipped `tap-if` ones included, as they all
    // share this count.
    EXPECT_EQ(Time::frameCount(), 0u);  // a refused tap steps no frame

    EXPECT_EQ(Run("tap-if Go"), 0) << err.str();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Time::frameCount(), 2u);
}

TEST_F(AutomationTest, TapPressesThroughThePointerInTwoFrames) {
    // A label on the button is part of it; the press still reaches the button.
    GameObject& caption = scene.CreateObject("Caption", &go->transform());
    caption.AddComponent<RectTransform>();
    // Set explicitly so that the caption, lying over the button's centre, is itself a target for
    // the press. A child of the button must not count as something covering it.
    caption.AddComponent<Text>().raycastTarget = true;

    EXPECT_EQ(Run("tap Go\ntap Go\n"), 0) << err.str();
    EXPECT_EQ(presses, 2);
    // Each tap takes two frames, one with the pointer down and one with it released.
    EXPECT_EQ(Time::frameCount(), 4u);
    EXPECT_FALSE(Pointer::held());
}

TEST_F(AutomationTest, TapAimsWhereALayoutPlacedTheButtonSinceTheLastFrame) {
    // A row high up; its group moves the buttons from the row's centre, where they start, to
    // its left end.
    GameObject& row = scene.CreateObject("Row", &canvas.transform());
    auto& rowRect = row.AddComponent<RectTransform>();
    rowRect.anchoredPosition = {0, 600};
    // The row spans x 40 to 1040. Two buttons of 200 packed from its left end reach about x 440,
    // clear of the centre at 540 where both started, so a tap aimed at the old place would miss
    // them.
    rowRect.sizeDelta = {1000, 100};
    row.AddComponent<HorizontalLayoutGroup>();
    int left = 0, right = 0;
    for (auto [name, count] : {std::pair{"Left", &left}, std::pair{"Right", &right}}) {
        GameObject& object = scene.CreateObject(name, &row.transform());
        object.AddComponent<RectTransform>().sizeDelta = {200, 100};
        object.AddComponent<Image>();
        // Captures the pointer by value because `count` ends with each pass of the loop, while the
        // counters it points to last as long as the test.
        object.AddComponent<Button>().AddListener([count] { ++*count; });
    }
    // No frame has run since the row was built, so the tap itself has to bring the layout up to
    // date before it aims.
    EXPECT_EQ(Run("tap Right"), 0) << err.str();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
}

TEST_F(AutomationTest, TapSurvivesAHandlerThatReplacesTheScene) {
    runtime.Register("Next", [](Scene& next) { next.CreateObject("Arrived"); });
    // The scene is replaced as a result of the tap, so the runner cannot count on the button it
    // aimed at still being there. The next script line must already look its object up in the new
    // scene.
    go->AddListener([] { Runtime::Current().LoadScene("Next"); });
    EXPECT_EQ(Run("tap Go\nactive Arrived\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "Arrived: true\n");
}

// A scene that changes by itself: "Side Panel" opens at frame 3, Label reads "Ready" from frame 5,
// "Wave 2" is logged at frame 7 and the panel closes at frame 9.
struct TimedScene : AutomationTest {
    struct Stage : Component {
        GameObject* panel = nullptr;
        Text* label = nullptr;
        int frame = 0;
        void OnUpdate() override {
            // The stage exists before the first frame, so this counter runs level with
            // `Time::frameCount()`, and the tests can name the frame of each change directly.
            ++frame;
            if (frame == 3) panel->SetActive(true);
            if (frame == 5) label->setText("Ready");
            if (frame == 7) Log::Info("Wave 2");
            if (frame == 9) panel->SetActive(false);
        }
    };
    // These initialisers can call `MakeBox` because the base fixture, canvas included, is complete
    // before the members of the derived one are built.
    GameObject& panel = MakeBox("Side Panel", {0, 600});
    Text& label = MakeBox("Label", {0, 300}).AddComponent<Text>();

    TimedScene() {
        panel.SetActive(false);
        // The stage sits on an object of its own, so its updates go on while the panel is
        // inactive; otherwise nothing could open the panel again.
        auto& stage = scene.CreateObject("Stage").AddComponent<Stage>();
        stage.panel = &panel;
        stage.label = &label;
    }
};

TEST_F(TimedScene, WaitUntilStepsFramesUntilTheConditionHolds) {
    // The numbers are totals since the start, not frames per script: waiting for "Ready" begins at
    // frame 3 and steps two more. An object name may contain spaces, and a number after it is read
    // as the time limit in seconds.
    const std::vector<std::pair<std::string, std::uint64_t>> steps = {
        {"wait-until active Side Panel", 3},
        {"wait-until active Side Panel 0", 3},  // holds already: no frame
        {"wait-until text Label \"Ready\" 1", 5},
        {"wait-until log \"Wave 2\"", 7},
        {"wait-until log \"Wave 2\"", 7},  // any line since the run began, as expect-log reads them
        {"wait-until inactive Side Panel 0.5", 9},
        {"wait-until inactive Nobody", 9},  // not in the scene: inactive
    };
    for (const auto& [script, frames] : steps) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Run(script), 0) << err.str();
        EXPECT_EQ(Time::frameCount(), frames);
    }
}

TEST_F(TimedScene, WaitUntilFailsAfterItsLimitNamingTheCondition) {
    struct Case {
        std::string script;
        std::string error;
        std::uint64_t frames;  // stepped before the failure: the limit's
    };
    // Limits become whole frames of 1/60 s, rounded up: 0.02 s is 1.2 frames, so 2. Without a
    // limit it is 60 s, or 3600 frames. The first case runs 30 frames, past the one that closes
    // the panel, so the second finds it shut. A # inside quotes is part of the text; outside them
    // it starts a comment.
    const std::vector<Case> cases = {
        {"wait-until active Nobody 0.5", "active Nobody did not hold within 0.5 s", 30},
        {"wait-until active Side Panel 0.02 # soon", "active Side Panel did not hold within 0.02 s",
         2},
        {"wait-until text Label \"Ready # 2\" 0.1",
         "text Label \"Ready # 2\" did not hold within 0.1 s", 6},
        {"wait-until log \"Wave 3\"", "log \"Wave 3\" did not hold within 60 s", 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        err.str("");
        std::uint64_t before = Time::frameCount();
        EXPECT_EQ(Run("frames 0\n" + c.script), 1);
        EXPECT_EQ(err.str(), "t.txt:2: " + c.error + "\n");
        EXPECT_EQ(Time::frameCount() - before, c.frames);
    }
}

TEST_F(AutomationTest, RepeatRunsItsLinesNestedAndQuitEndsTheWholeRun) {
    EXPECT_EQ(Run("repeat 2\n"
                  "  tap Go\n"
                  "  repeat 3 # inner\n"
                  "    frames 1\n"
                  "  end\n"
                  "end\n"
                  "repeat 0\n"
                  "  tap Go\n"
                  "end\n"),
              0)
        << err.str();
    EXPECT_EQ(presses, 2);
    // Each outer pass steps two frames for the tap and three for the inner loop, so two passes
    // give 10; `repeat 0` skips its body.
    EXPECT_EQ(Time::frameCount(), 10u);

    // `quit` in the first pass leaves the loop and the script alike: one more press rather than
    // three or four, and the run still counts as a success.
    EXPECT_EQ(Run("repeat 3\n  tap Go\n  quit\nend\ntap Go\n"), 0) << err.str();
    EXPECT_EQ(presses, 3);

    std::string deep;
    // None of these blocks is closed, yet the error is about depth: the 65th opening line is
    // refused before the missing ends are reported.
    for (int depth = 0; depth < 65; ++depth) deep += "repeat 1\n";
    EXPECT_EQ(Run(deep), 1);
    EXPECT_EQ(err.str(), "t.txt:65: blocks nest more than 64 deep\n");
}

TEST_F(TimedScene, RepeatUntilChecksBeforeEachPassAndFailsAfterItsLimit) {
    // The condition is tested ahead of each pass. Three passes of one frame bring the stage to
    // frame 3, and the fourth test finds the panel open.
    EXPECT_EQ(Run("repeat-until active Side Panel\n  frames 1\nend\n"), 0) << err.str();
    EXPECT_EQ(Time::frameCount(), 3u);
    EXPECT_EQ(Run("repeat-until active Side Panel\n  tap Go\nend\n"), 0) << err.str();
    EXPECT_EQ(presses, 0);  // held at once: no pass

    // The limit counts passes, not seconds: four failed tests each let the body run, so the button
    // is pressed four times before the error.
    EXPECT_EQ(Run("frames 0\nrepeat-until log \"Never\" 4\n  tap Go\nend\n"), 1);
    EXPECT_EQ(err.str(), "t.txt:2: log \"Never\" did not hold within 4 passes\n");
    EXPECT_EQ(presses, 4);
    err.str("");
    // 100 passes is the limit when none is given. The body steps no frames, so only the count of
    // passes can end this loop.
    EXPECT_EQ(Run("repeat-until text Label \"Nope\"\n  frames 0\nend\n"), 1);
    EXPECT_EQ(err.str(), "t.txt:1: text Label \"Nope\" did not hold within 100 passes\n");
}

TEST_F(AutomationTest, ReadingCommandsPrintTheirFormats) {
    MakeBox("Label", {0, 300}).AddComponent<Text>().setText("Gold: <color=yellow>12</color>");
    MakeButton("Off", {0, 600}).setInteractable(false);
    GameObject& folder = scene.CreateObject("Folder");
    // The z of 7 does not appear in the output, as `position` prints x and y only.
    scene.CreateObject("Inner", &folder.transform()).transform().setPosition({-1.25f, 2.5f, 7});
    // Negative zero has to print as plain 0, not as -0.
    scene.CreateObject("Origin").transform().setPosition({-0.0f, 0, 0});
    // Makes Inner inactive through its parent, though its own state is untouched. Hero2, created
    // under the same folder below, is left out of the count for the same reason, which gives 2
    // heroes and not 3.
    folder.SetActive(false);
    for (GameObject* hero : {&scene.CreateObject("Hero0"), &scene.CreateObject("Hero1"),
                             &scene.CreateObject("Hero2", &folder.transform())})
        hero->setTag("Hero");
    // Stored out of order on purpose: `prefs` lists the keys sorted, a.ratio first. Floats print
    // in a short form, 0.1 rather than the longer digits of the nearest float.
    store.SetInt("b.count", 3);
    store.SetFloat("a.ratio", 0.1f);
    store.SetInt("c.debt", -4);
    store.SetFloat("d.big", 1e20f);

    EXPECT_EQ(Run("text Label\nactive Go\nactive Inner\nposition Inner\nposition "
                  "Origin\ncount Hero\ncount Enemy\nbuttons\nprefs\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(),
              "Label: Gold: <color=yellow>12</color>\n"
              "Go: true\n"
              "Inner: false\n"
              "Inner: -1.25 2.5\n"
              "Origin: 0 0\n"
              "Hero: 2\n"
              "Enemy: 0\n"
              "Go\n"
              "a.ratio=0.1\n"
              "b.count=3\n"
              "c.debt=-4\n"
              "d.big=1e+20\n");
}

TEST(AutomationFrames, WaitStepsWholeFramesOfTheBackendsFrameTime) {
    struct Case {
        float frameTime;
        std::string script;
        std::uint64_t frames;
    };
    // A wait is rounded up to whole frames: 0.01 s is 0.6 of a 1/60 s frame and takes 1, and 0.25
    // s is 2.5 frames of 0.1 s and takes 3, after the 7 before it. As 0.02f is slightly below
    // 0.02, one second holds slightly more than 50 such frames; plain rounding up in double
    // precision would give 51.
    const std::vector<Case> cases = {
        {1.0f / 60, "wait 1", 60},   {0.02f, "wait 1", 50},    {1.0f / 60, "wait 0.05", 3},
        {1.0f / 60, "wait 0.01", 1}, {1.0f / 60, "wait 0", 0}, {0.1f, "frames 7\nwait 0.25", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessBackend backend(c.frameTime);
        Runtime runtime;
        std::ostringstream out, err;
        ScriptRunner runner(backend, runtime, out, err);
        EXPECT_EQ(runner.Run(c.script, "t.txt"), 0) << err.str();
        // Compared without a starting value, which relies on the count being 0 again for each new
        // `Runtime`.
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

TEST(AutomationFrames, FrameTimeMustBeAPositiveDuration) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a test for `<= 0` alone would let it through, and
    // infinity is positive yet no usable length.
    for (float bad : {0.0f, -0.5f, nan, infinity}) {
        SCOPED_TRACE(bad);
        // Has to exist before the backend, whose constructor logs the warning that is read below.
        LogCapture log;
        HeadlessBackend backend(bad);
        EXPECT_EQ(backend.FrameTime(), HeadlessBackend::kDefaultFrameTime);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Lines()[0].text.ends_with("is not a positive duration; frames last 1/60 s"))
            << log.Lines()[0].text;
    }

    // A backend whose clock gives no usable duration cannot count the frames of a wait.
    struct StoppedClock : HeadlessBackend {
        float frameTime = 0;
        // Overriding the getter bypasses the constructor's check, which would have replaced a bad
        // value with the default. So the runner meets the bad frame time itself.
        float FrameTime() override { return frameTime; }
    };
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"}, {-0.02f, "-0.02"}, {nan, "nan"}};
    for (const auto& [frameTime, shown] : cases) {
        SCOPED_TRACE(shown);
        StoppedClock backend;
        backend.frameTime = frameTime;
        Runtime runtime;
        std::ostringstream out, err;
        ScriptRunner runner(backend, runtime, out, err);
        EXPECT_EQ(runner.Run("wait 1", "t.txt"), 1);
        EXPECT_EQ(err.str(), "t.txt:1: wait cannot count frames: the backend's frame time is " +
                                 shown + " s, not a positive duration\n");
        EXPECT_EQ(Time::frameCount(), 0u);
    }
}

TEST_F(AutomationTest, ExpectLogMatchesAWholeLineSinceTheRunnerStarted) {
    // Logged before any script runs but after the fixture built the runner, and it still counts.
    // The # and the trailing blank belong to the line, and `expect-log` takes its argument as
    // written, without cutting a comment off.
    Log::Info("Chest opened: 3 gold # lucky ");
    EXPECT_EQ(Run("expect-log Chest opened: 3 gold # lucky "), 0) << err.str();
    // Both are mere beginnings of the logged line, so a match by prefix or by part would wrongly
    // pass.
    for (std::string script : {"expect-log Chest opened", "expect-log Chest opened: 3 gold"}) {
        err.str("");
        EXPECT_EQ(Run(script), 1);
        // Skips the 11 characters of "expect-log " to leave the text that was looked for.
        EXPECT_EQ(err.str(), "t.txt:1: no debug-log line equal to '" + script.substr(11) +
                                 "' since the run began\n");
    }
}

TEST_F(AutomationTest, CommentsAreSkippedAndQuitEndsTheRun) {
    // Mixes indented and trailing comments, blank lines and both kinds of line end. `bogus` after
    // `quit` goes unnoticed, because commands are only looked up when their line is reached,
    // unlike the pairing of blocks.
    EXPECT_EQ(Run("# setup\n   # indented\r\nframes 2 # two frames\r\n\nquit\nbogus\n"), 0)
        << err.str();
    EXPECT_EQ(Time::frameCount(), 2u);
    EXPECT_EQ(err.str(), "");
}

TEST_F(AutomationTest, PointerCommandsUseReferencePixelsAndStepAFrame) {
    struct Seen {
        bool held;
        Vec2 position;
    };
    struct PointerWatcher : Component {
        std::vector<Seen>* seen = nullptr;
        void OnUpdate() override { seen->push_back({Pointer::held(), Pointer::position()}); }
    };
    std::vector<Seen> seen;
    // The watcher writes into a local vector, so no frame may be stepped once the test body has
    // ended.
    scene.CreateObject("Watcher").AddComponent<PointerWatcher>().seen = &seen;
    Screen::SetSize(540, 1200);  // half scale, letterboxed by 120 pixels top and bottom

    // Reference pixels are halved and moved down by the 120 pixel bar: (100, 200) becomes (50,
    // 220) and (1080, 0) becomes (540, 120). Each command steps one frame, which gives three
    // records, and `release` keeps the last position.
    EXPECT_EQ(Run("hold 100 200\nmove 1080 0\nrelease\n"), 0) << err.str();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].held);
    EXPECT_EQ(seen[0].position, (Vec2{50, 220}));
    EXPECT_TRUE(seen[1].held);
    EXPECT_EQ(seen[1].position, (Vec2{540, 120}));
    EXPECT_FALSE(seen[2].held);
    EXPECT_EQ(seen[2].position, (Vec2{540, 120}));
}

TEST_F(AutomationTest, UnreadableScriptFails) {
    EXPECT_EQ(runner.RunFile("/nonexistent/script.txt"), 1);
    // The message has no line number, since the failure comes before any line of the script is
    // read.
    EXPECT_EQ(err.str(),
              "/nonexistent/script.txt: the script cannot be read (No such file or directory)\n");
    err.str("");
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    EXPECT_EQ(runner.RunFile(folder), 1);
    EXPECT_EQ(err.str(), folder.string() + ": the script is a folder, not a file\n");
}

TEST_F(AutomationTest, HeadlessBackendRecordsLinks) {
    // The call does not name a backend, yet it arrives at the fixture's one, which records the
    // address for the test to read.
    Platform::OpenUrl("https://example.org/group");
    EXPECT_EQ(backend.openedUrls(), std::vector<std::string>{"https://example.org/group"});
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
}

// Each rule with its figure, in 540 x 960 pixels whatever screen measured it; a covered label is
// not read, so it breaks nothing.
TEST(TextCheck, ReportsEachBrokenRuleOfAVisibleLabelWithItsFigure) {
    // Builds a label that is fully visible with 20 pixel type unless told otherwise. The
    // parameters are not in the order of the fields: `visibleShare` comes last here but third in
    // `DrawnText`.
    auto label = [](float capHeight, float contrast, float overflow, float fontPixels = 20,
                    float visibleShare = 1) {
        return DrawnText{"Label", "Hi", visibleShare, fontPixels, capHeight, contrast, overflow};
    };
    struct Case {
        const char* what;
        DrawnText text;
        float screenHeight;
        std::string expected;  // empty: no problem
    };
    // Figures exactly on a limit pass: 14 px, 4.5:1 and 1 px of overflow. Sizes are scaled by 960
    // / screen height first, so 26 px on a 1920 screen counts as 13. Type of 24 px needs only 3:1,
    // where 20 px needs 4.5:1. A label 40 % visible is skipped, one at 88 % is reported as 12 %
    // covered, and 99 % is let pass.
    const std::vector<Case> cases = {
        {"readable", label(14, 4.5f, 1), 960, ""},
        {"small", label(11.5f, 21, 0), 960, "Label \"Hi\": cap height 11.5 px, under 14.0"},
        {"small on a large screen", label(26, 21, 0), 1920,
         "Label \"Hi\": cap height 13.0 px, under 14.0"},
        {"large enough on a large screen", label(28, 21, 0), 1920, ""},
        {"faint body text", label(20, 4.4f, 0), 960,
         "Label \"Hi\": contrast 4.4:1, under 4.5:1"},
        {"large text reads at 3:1", label(20, 3, 0, 24), 960, ""},
        {"faint large text", label(20, 2.9f, 0, 24), 960,
         "Label \"Hi\": contrast 2.9:1, under 3.0:1"},
        {"spills out", label(20, 21, 6, 20), 960, "Label \"Hi\": leaves its box by 6.0 px"},
        {"everything at once", label(10, 1.2f, 3), 960,
         "Label \"Hi\": cap height 10.0 px, under 14.0; contrast 1.2:1, under 4.5:1; leaves its "
         "box by 3.0 px"},
        {"covered", label(10, 1.2f, 3, 20, 0.4f), 960, ""},
        {"partly covered", label(20, 21, 0, 20, 0.88f), 960,
         "Label \"Hi\": 12 % covered by what is drawn over it"},
        {"a few stray pixels", label(20, 21, 0, 20, 0.99f), 960, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems = TextProblems({c.text}, c.screenHeight);
        EXPECT_EQ(problems, c.expected.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{c.expected});
    }
    // Long and multi-line texts are shown on one line, cut short.
    DrawnText essay = label(10, 21, 0);
    // The line break turns into " / ", and the first 40 characters of the result are kept,
    // counting those three, before the dots.
    essay.text = "First line\nsecond line, which goes on and on and on";
    EXPECT_EQ(TextProblems({essay}, 960),
              std::vector<std::string>{"Label \"First line / second line, which goes on ...\": "
                                       "cap height 10.0 px, under 14.0"});
}

}  // namespace
