/*
 * Checks the UI layer through a running scene: where rects end up, what is drawn and in which
 * order, which control a press reaches, and how text, sliders and layout groups behave. The
 * fixture builds canvases, boxes and buttons from code, sets the static pointer and steps one
 * frame so that the UI system sees the change. Draw lists are collected on demand, separately from
 * stepping. Screen size, pointer and text measure are static state shared by the tests, so they
 * have to be put back after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FollowWorld.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Uses EXPECT for each side, so one failure reports all the sides that are off; `what` tells which
// case of a table it was.
void ExpectRectNear(Rect actual, Rect expected, const std::string& what) {
    constexpr float kEps = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.width, expected.width, kEps) << what;
    EXPECT_NEAR(actual.height, expected.height, kEps) << what;
}

// A portrait screen at the reference resolution, so screen pixels are reference pixels unless a
// test changes the screen size.
struct UiTest : ::testing::Test {
    Runtime runtime;
    Scene& scene = runtime.scene();

    // Collects into a new list without stepping a frame, so it shows the trees as they stand at
    // the call.
    std::vector<UiDrawItem> Drawn() {
        std::vector<UiDrawItem> items;
        CollectUi(scene, items);
        return items;
    }

    // The pointer and the screen size live outside the runtime, so a new Runtime alone would not
    // clear what an earlier test set.
    UiTest() {
        Screen::SetSize(1080, 1920);
        Pointer::Set(false, {});
    }
    // Clearing the measure brings the built-in estimate back; a plugged function left in place
    // would change text sizes in later tests.
    ~UiTest() override {
        Screen::SetSize(1080, 1920);
        Pointer::Set(false, {});
        Text::SetMeasure(nullptr);
    }

    UiSystem& ui() { return scene.Service<UiSystem>(); }

    // A higher sorting order is drawn later and gets presses first, whatever the order of
    // creation.
    GameObject& MakeCanvas(int sortingOrder = 0) {
        GameObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // An Image whose rect is `r`, measured from the parent rect's bottom-left corner.
    GameObject& MakeBox(std::string name, GameObject& parent, Rect r) {
        GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot on the parent's bottom-left corner, anchoredPosition is the box's
        // own corner and sizeDelta its plain size. A stretched anchor would turn sizeDelta into a
        // difference from the parent's size.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {r.x, r.y};
        rect.sizeDelta = {r.width, r.height};
        object.AddComponent<Image>();
        return object;
    }

    Button& MakeButton(std::string name, GameObject& parent, Rect r) {
        // The Image that MakeBox adds is what a raycast hits and what the button tints, so the
        // button needs it on the same object.
        return MakeBox(std::move(name), parent, r).AddComponent<Button>();
    }

    // Calling this again while the pointer is held is a drag, as the press has already begun.
    void Down(Vec2 p) {
        Pointer::Set(true, p);
        runtime.Step(kDt);
    }
    void Up(Vec2 p) {
        Pointer::Set(false, p);
        runtime.Step(kDt);
    }
    // Takes two frames: the press has to be seen in one step before the release can be seen in the
    // next.
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
};

TEST_F(UiTest, RectFollowsAnchorsPivotAndParentChain) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // Inside a panel at (100, 200, 800, 1000), itself inside a frame stretched with margins.
    const std::vector<Case> cases = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 675, 100, 50}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 220, 30, 40}},
        {"top-right inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {840, 1140, 50, 50}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {110, 220, 780, 960}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 100}, {100, 1095, 800, 100}},
        {"pivot top-left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {500, 650, 100, 50}},
        {"stretch, moved", {0, 0}, {1, 0}, {0, 0}, {30, 10}, {-60, 40}, {130, 210, 740, 40}},
    };
    GameObject& canvas = MakeCanvas();
    GameObject& frame = scene.CreateObject("Frame", &canvas.transform());
    auto& frameRect = frame.AddComponent<RectTransform>();
    frameRect.anchorMin = {0, 0};
    frameRect.anchorMax = {1, 1};
    // Stretched over 1080 x 1920, the frame becomes 980 x 1720 and, centred, starts at (50, 100).
    // The panel's offset of (50, 100) inside it then gives the (100, 200) on the screen.
    frameRect.sizeDelta = {-100, -200};
    GameObject& panel = MakeBox("Panel", frame, {50, 100, 800, 1000});
    ExpectRectNear(panel.GetComponent<RectTransform>()->ScreenRect(), {100, 200, 800, 1000},
                   "panel");

    std::vector<RectTransform*> rects;
    // For "top bar" the anchors span the panel's top edge at y 1200. The pivot on its top puts the
    // bar's upper side at 1200 - 5 = 1195 and its lower side at 1095. For "stretch, moved" the
    // width is 800 - 60 = 740 and x is 100 + 30 = 130.
    for (const Case& c : cases) {
        GameObject& object = scene.CreateObject(c.name, &panel.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        object.AddComponent<Image>();
        rects.push_back(&rect);
    }
    runtime.Step(kDt);
    std::vector<UiDrawItem> items = Drawn();
    // The frame and the canvas carry no graphic, so they add no item. This has to be an ASSERT
    // because the loop below reads items[i + 1].
    ASSERT_EQ(items.size(), cases.size() + 1);  // the panel, then its children

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const RectTransform& rect = *rects[i];
        ExpectRectNear(rect.ScreenRect(), c.expected, c.name);
        ExpectRectNear(items[i + 1].rect, c.expected, std::string(c.name) + " (drawn)");
        // The local rect is measured from the pivot: with pivot (1, 1) and a size of 50 x 50 it
        // starts at (-50, -50).
        ExpectRectNear(rect.rect(),
                       {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height,
                        c.expected.width, c.expected.height},
                       std::string(c.name) + " (local)");
        // The transform's position is the pivot point, not the corner: for "top-right inset" that
        // is (840 + 50, 1140 + 50).
        Vec3 position = rect.transform().position();
        EXPECT_NEAR(position.x, c.expected.x + c.pivot.x * c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(position.y, c.expected.y + c.pivot.y * c.expected.height, 1e-3f) << c.name;
    }

    // An object without a RectTransform fills its parent; its children are placed in that rect.
    GameObject& group = scene.CreateObject("Group", &panel.transform());
    GameObject& inner = MakeBox("Inner", group, {5, 5, 10, 10});
    ExpectRectNear(inner.GetComponent<RectTransform>()->ScreenRect(), {105, 205, 10, 10}, "inner");
}

TEST_F(UiTest, CanvasFitsTheScreenKeepingItsAspect) {
    struct Case {
        float width, height, scale;
        Vec2 offset;  // letterbox bars on the left and at the bottom
    };
    const std::vector<Case> cases = {
        {1080, 1920, 1, {0, 0}},   {540, 960, 0.5f, {0, 0}},
        {2160, 3840, 2, {0, 0}},   {1080, 1080, 0.5625f, {236.25f, 0}},
        {1440, 1920, 1, {180, 0}}, {1080, 2400, 1, {0, 240}},
        {0, 0, 1, {0, 0}},  // no screen yet: identity, no division by zero
    };
    // The scale is the smaller of width / 1080 and height / 1920, and what is left over is split
    // into two equal bars. For 1080 x 1080 the scale is 0.5625, the area 607.5 wide, and each bar
    // (1080 - 607.5) / 2 = 236.25.
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FLOAT_EQ(Canvas::scaleFactor(), c.scale) << what;
        ExpectRectNear(Canvas::ReferenceToScreen(Canvas::ReferenceRect()),
                       {c.offset.x, c.offset.y, 1080 * c.scale, 1920 * c.scale}, what);
        // The two mappings must undo each other, also for the 0 x 0 screen, where both are the
        // identity.
        Vec2 point{123, 1456};
        Vec2 back = Canvas::ScreenToReference(Canvas::ReferenceToScreen(point));
        EXPECT_NEAR(back.x, point.x, 1e-3f) << what;
        EXPECT_NEAR(back.y, point.y, 1e-3f) << what;
    }
}

TEST_F(UiTest, PointerIsMappedThroughTheCanvasScale) {
    Screen::SetSize(1080, 1080);  // scale 0.5625, bars of 236.25 pixels left and right
    GameObject& canvas = MakeCanvas();
    int presses = 0;
    MakeButton("PlayButton", canvas, {0, 0, 200, 200}).AddListener([&] { ++presses; });
    Tap({236.25f + 50, 50});  // reference (88.9, 88.9)
    EXPECT_EQ(presses, 1);
    Tap({200, 50});  // in the bar, left of the reference area
    EXPECT_EQ(presses, 1);
}

TEST_F(UiTest, TopmostRaycastTargetTakesThePress) {
    GameObject& overlay = MakeCanvas(1);  // created first, drawn last
    GameObject& popup = MakeBox("Popup", overlay, {0, 0, 1080, 1920});
    // Starts hidden, so the first half of the test deals with siblings inside one canvas; shown
    // later, it covers the button from another canvas.
    popup.SetActive(false);
    GameObject& canvas = MakeCanvas(0);
    int presses = 0;
    Button& button = MakeButton("PlayButton", canvas, {100, 100, 200, 100});
    button.AddListener([&] { ++presses; });
    GameObject& panel = MakeBox("Panel", canvas, {0, 0, 1080, 1920});  // a later sibling: on top
    const Vec2 onButton{200, 150};

    EXPECT_EQ(ui().RaycastTop(onButton), &panel);
    // The panel is hit first and has no control on it or above it in the tree, so the search ends
    // there and does not go on to the button underneath.
    EXPECT_EQ(ui().ControlAt(onButton), nullptr);
    Tap(onButton);
    EXPECT_EQ(presses, 0) << "the covering panel blocks the button";
    EXPECT_EQ(ui().selected(), nullptr);

    // The panel is still drawn over the button; it merely stops counting for the pointer.
    panel.GetComponent<Image>()->raycastTarget = false;
    Tap(onButton);
    EXPECT_EQ(presses, 1) << "a graphic that is no raycast target lets the press through";

    popup.SetActive(true);
    EXPECT_EQ(ui().RaycastTop(onButton), &popup);
    Tap(onButton);
    EXPECT_EQ(presses, 1) << "a canvas with a higher sorting order is on top";

    popup.SetActive(false);
    Tap(onButton);
    EXPECT_EQ(presses, 2);
}

TEST_F(UiTest, PressRunsHandlersInTheOrderAdded) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton("ShopButton", canvas, {100, 100, 400, 200});
    // A label drawn over its button passes presses on to it.
    GameObject& label = scene.CreateObject("Label", &button.transform());
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>().raycastTarget = true;

    std::vector<int> order;
    // Keeps the second handler from adding another one on each press, which would make the later
    // lists grow.
    bool added = false;
    button.AddListener([&] { order.push_back(1); });
    button.AddListener([&] {
        order.push_back(2);
        if (added) return;
        added = true;
        button.AddListener([&] { order.push_back(4); });
    });
    button.AddListener([&] { order.push_back(3); });

    // The label has the default rect, 100 x 100 around its parent's centre, and the centre of this
    // button is (300, 200). The tap therefore lands on the label, and the press climbs from there
    // to the button.
    EXPECT_EQ(ui().RaycastTop({300, 200}), &label);
    Tap({300, 200});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "a handler added mid-press waits";
    order.clear();
    // Presses from code without the pointer; the handler added during the tap takes part from here
    // on.
    button.Press();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));

    // Removed mid-press, the handlers still finish that press; one added after the removal stays.
    order.clear();
    button.AddListener([&] {
        order.push_back(5);
        button.RemoveAllListeners();
        button.AddListener([&] { order.push_back(6); });
    });
    // The press runs the list it began with, so 5 still follows 4, and the removal and the new
    // handler show from the next press on.
    button.Press();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    order.clear();
    button.Press();
    EXPECT_EQ(order, (std::vector<int>{6}));

    order.clear();
    button.RemoveAllListeners();
    Tap({300, 200});
    EXPECT_TRUE(order.empty());
}

TEST_F(UiTest, NonInteractableButtonIgnoresPresses) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton("UpgradeButton", canvas, {100, 100, 200, 100});
    Image& image = *button.gameObject().GetComponent<Image>();
    int presses = 0;
    button.AddListener([&] { ++presses; });

    button.setInteractable(false);
    EXPECT_EQ(image.tint(), button.disabledTint);
    // Covers both ways in, by pointer and by a direct call; a disabled button ignores each, and
    // the tap does not select it either.
    Tap({150, 150});
    button.Press();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(ui().selected(), nullptr);

    button.setInteractable(true);
    EXPECT_EQ(image.tint(), button.normalTint);
    Tap({150, 150});
    EXPECT_EQ(presses, 1);

    button.gameObject().SetActive(false);
    button.Press();
    EXPECT_EQ(presses, 1) << "an inactive button cannot be pressed";
}

TEST_F(UiTest, PressCountsOnlyWhenReleasedOverTheControlThatTookIt) {
    GameObject& canvas = MakeCanvas();
    int pressesA = 0, pressesB = 0;
    Button& a = MakeButton("AButton", canvas, {100, 100, 200, 100});
    Button& b = MakeButton("BButton", canvas, {100, 400, 200, 100});
    a.AddListener([&] { ++pressesA; });
    b.AddListener([&] { ++pressesB; });
    const Vec2 onA{150, 150}, onB{150, 450}, empty{900, 1800};

    Down(onA);
    EXPECT_TRUE(a.isPressed());
    EXPECT_EQ(a.target()->tint(), a.pressedTint);
    // Releasing away from the button gives it its normal look back, but runs no handler.
    Up(empty);
    EXPECT_FALSE(a.isPressed());
    EXPECT_EQ(a.target()->tint(), a.normalTint);

    // Neither button counts this, A because the release is elsewhere and B because the press did
    // not begin there. The next pair tries the reverse: begun on nothing, released on A.
    Down(onA);
    Up(onB);
    Down(empty);
    Up(onA);
    EXPECT_EQ(pressesA, 0);
    EXPECT_EQ(pressesB, 0);

    // Leaving and coming back while held is still one press, so it counts exactly once.
    Down(onA);
    Down(empty);  // dragged off while held, then back
    Down(onA);
    Up(onA);
    EXPECT_EQ(pressesA, 1);
    EXPECT_EQ(pressesB, 0);
}

// The world asks whether a press is the UI's: one that began on a control or on a blocking
// panel is, for as long as it is held, wherever it is dragged; one that began elsewhere is not.
TEST_F(UiTest, PressTakenByUiLastsFromWhereItBeganUntilTheRelease) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton("UpgradeButton", canvas, {100, 100, 200, 100});
    // Has an Image but no control: it blocks the world behind it without being pressable.
    MakeBox("Panel", canvas, {100, 400, 200, 100});
    const Vec2 onButton{150, 150}, onPanel{150, 450}, empty{900, 1800};
    struct Case {
        const char* name;
        Vec2 start;
        bool taken;
    };
    for (const Case& c : {Case{"button", onButton, true}, Case{"panel", onPanel, true},
                          Case{"open space", empty, false}}) {
        SCOPED_TRACE(c.name);
        Down(c.start);
        EXPECT_EQ(ui().pressTakenByUi(), c.taken);
        // Drags to the opposite kind of place: a press begun on the UI goes out to open space, one
        // begun outside goes onto the button. The answer must stay what it was at the start.
        Down(c.taken ? empty : onButton);  // dragged across
        EXPECT_EQ(ui().pressTakenByUi(), c.taken);
        Up(empty);
        EXPECT_FALSE(ui().pressTakenByUi());
    }
    button.setInteractable(false);  // a resting control still takes the press from the world
    // The press is still held when the test ends; the fixture's destructor resets the pointer.
    Down(onButton);
    EXPECT_TRUE(ui().pressTakenByUi());
}

TEST_F(UiTest, SelectionFollowsTheLastPressedControl) {
    GameObject& canvas = MakeCanvas();
    Button& a = MakeButton("AButton", canvas, {100, 100, 200, 100});
    Button& b = MakeButton("BButton", canvas, {100, 400, 200, 100});

    Tap({150, 150});
    EXPECT_EQ(ui().selected(), &a);
    Down({150, 450});
    EXPECT_EQ(ui().selected(), &b) << "the press selects, before the release";
    Up({900, 1800});
    Tap({900, 1800});
    EXPECT_EQ(ui().selected(), &b) << "a press on nothing keeps the selection";

    // The selection must not keep pointing at a control that is gone, so it is empty once the
    // destruction has taken effect.
    Destroy(b.gameObject());
    runtime.Step(kDt);
    EXPECT_EQ(ui().selected(), nullptr);
}

TEST(UiMarkupTest, ColourTagsBecomeRuns) {
    const Color white = Color::White();
    const Color red = Color::Hex(0xff0000), blue = Color::Hex(0x0000ff);
    struct Case {
        const char* text;
        std::vector<TextRun> expected;
    };
    // Rules shown by the table: the innermost open tag decides the colour, and closing it returns
    // to the one around it. Eight hex digits carry alpha, so 80 becomes 128 / 255. Names may be
    // quoted and ignore case. Neighbouring pieces of equal colour join into one run, and an empty
    // piece leaves none.
    const std::vector<Case> cases = {
        {"", {}},
        {"plain", {{"plain", white}}},
        {"a<color=red>b</color>c", {{"a", white}, {"b", red}, {"c", white}}},
        {"<color=#00ff00>g</color>", {{"g", {0, 1, 0, 1}}}},
        {"<color=#FF000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=red>r<color=blue>b</color>r</color>w",
         {{"r", red}, {"b", blue}, {"r", red}, {"w", white}}},
        {"<color=\"Orange\">o</color>", {{"o", Color::Hex(0xffa500)}}},
        {"<color=grey>x</color><color=gray>y</color>", {{"xy", Color::Hex(0x808080)}}},
        {"<color=red>open to the end", {{"open to the end", red}}},
        {"a<color=red></color>b", {{"ab", white}}},
        // Kept as literal text:
        {"<color=banana>x</color>", {{"<color=banana>x</color>", white}}},
        {"<color=#12345>x", {{"<color=#12345>x", white}}},
        {"<color=#12345g>x", {{"<color=#12345g>x", white}}},
        {"<color=red", {{"<color=red", white}}},
        {"x</color>", {{"x</color>", white}}},
        {"<b>bold</b> <", {{"<b>bold</b> <", white}}},
        {"<color=<color=red>x", {{"<color=", white}, {"x", red}}},
    };
    // Each text is parsed twice, here into a new result and below into one vector used again and
    // again; the two forms must agree.
    for (const Case& c : cases) EXPECT_EQ(ParseColorMarkup(c.text, white), c.expected) << c.text;
    // Parsed one after another into the same runs, each text leaves nothing of the one before.
    std::vector<TextRun> reused;
    for (const Case& c : cases) {
        ParseColorMarkup(c.text, white, reused);
        EXPECT_EQ(reused, c.expected) << c.text;
    }

    // Tagged colours fade with the label.
    EXPECT_EQ(ParseColorMarkup("<color=red>x", {1, 1, 1, 0.5f}),
              (std::vector<TextRun>{{"x", {1, 0, 0, 0.5f}}}));

    Text label;
    label.color = Color::Black();
    label.setText("Gold: <color=yellow>120</color>");
    EXPECT_EQ(label.runs(),
              (std::vector<TextRun>{{"Gold: ", Color::Black()}, {"120", Color::Hex(0xffff00)}}));
    EXPECT_EQ(label.plainText(), "Gold: 120");
    // The runs are kept between frames; a new colour or text shows in them at once.
    label.color = Color::White();
    EXPECT_EQ(label.runs().front(), (TextRun{"Gold: ", Color::White()}));
    label.setText("Gold: <color=yellow>121</color>");
    EXPECT_EQ(label.runs().back(), (TextRun{"121", Color::Hex(0xffff00)}));
}

TEST(UiTextTest, PreferredSizeUsesThePluggedMeasure) {
    Text label;
    label.fontSize = 20;
    label.setText("ab\n<color=red>abcd</color>");
    Vec2 estimate = label.PreferredSize();
    // The estimate gives each character 0.55 of the font size: 0.55 * 20 * 4 = 44. The height is
    // two lines of 20.
    EXPECT_FLOAT_EQ(estimate.x, 0.55f * 20 * 4);  // the longest line, without markup
    EXPECT_FLOAT_EQ(estimate.y, 40);
    // The bytes \xc3\xa9 form one UTF-8 character, so the string counts five characters although
    // it is six bytes long.
    EXPECT_FLOAT_EQ(Text::EstimateSize("h\xc3\xa9llo", 10, false).x, 0.55f * 10 * 5);

    std::string measured;
    int measures = 0;
    // The result depends on size and weight alone, which makes it easy to foresee: bold at 20
    // gives 2 * 20 = 40. It writes to locals of this test, so it must be unplugged before they go
    // out of scope.
    Text::SetMeasure([&](const std::string& plain, float fontSize, bool bold) {
        measured = plain;
        ++measures;
        return Vec2{fontSize * (bold ? 2.0f : 1.0f), 7};
    });
    label.bold = true;
    EXPECT_EQ(label.PreferredSize(), (Vec2{40, 7}));
    EXPECT_EQ(measured, "ab\nabcd");
    // Measured again only when something it depends on changed.
    label.PreferredSize();
    EXPECT_EQ(measures, 1);
    label.fontSize = 30;
    EXPECT_EQ(label.PreferredSize(), (Vec2{60, 7}));
    label.setText("xy");
    label.PreferredSize();
    EXPECT_EQ(measured, "xy");
    Screen::SetSize(540, 960);
    label.PreferredSize();
    // One measurement for the first size, then one each for the font size, the text and the screen
    // size. The repeated call in between added none.
    EXPECT_EQ(measures, 4);
    Screen::SetSize(1080, 1920);
    // Takes the plugged function out, after which the same text and size must give the first
    // estimate again and not a size remembered from the measure.
    Text::SetMeasure(nullptr);
    label.setText("ab\n<color=red>abcd</color>");
    label.fontSize = 20;
    EXPECT_EQ(label.PreferredSize(), estimate);
}

TEST_F(UiTest, SliderKeepsItsValueInRangeAndMovesItsFill) {
    struct Case {
        float minValue, maxValue;
        bool wholeNumbers;
        float input, expected;
    };
    // Edge cases: a reversed range still limits the value, taking 12 to 10; an empty range 5..5
    // leaves just 5; NaN falls back to the minimum; whole numbers round to the nearest, 4.6 to 5
    // and 4.4 to 4.
    const std::vector<Case> cases = {
        {0, 10, false, 4.6f, 4.6f}, {0, 10, false, 15, 10}, {0, 10, false, -3, 0},
        {0, 10, true, 4.6f, 5},     {0, 10, true, 4.4f, 4}, {10, 0, false, 12, 10},
        {5, 5, false, 1, 5},        {0, 10, false, NAN, 0}, {-1, 1, false, 0.5f, 0.5f},
    };
    GameObject& canvas = MakeCanvas();
    Slider& slider = MakeBox("VolumeSlider", canvas, {100, 100, 800, 50}).AddComponent<Slider>();
    GameObject& fill = MakeBox("Fill", slider.gameObject(), {});
    slider.fillRect = fill.GetComponent<RectTransform>();
    // Stretches the fill over the full height. The slider itself moves anchorMax.x, the share of
    // the width: a value of 4.6 in 0..10 puts it at 0.46.
    slider.fillRect->anchorMax.y = 1;
    for (const Case& c : cases) {
        slider.minValue = c.minValue;
        slider.maxValue = c.maxValue;
        slider.wholeNumbers = c.wholeNumbers;
        slider.setValue(c.input);
        std::string what = std::to_string(c.input) + " in " + std::to_string(c.minValue) + ".." +
                           std::to_string(c.maxValue);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << what;
        EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, slider.normalizedValue()) << what;
    }

    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = false;
    slider.setValue(8);
    // Changes the range without setting the value again, so the limit has to hold when the value
    // is read.
    slider.maxValue = 4;
    EXPECT_FLOAT_EQ(slider.value(), 4) << "a narrowed range still holds the value";

    slider.maxValue = 10;
    std::vector<float> heard;
    slider.AddListener([&](float v) { heard.push_back(v); });
    slider.setValue(3);
    slider.setValue(3);
    EXPECT_EQ(heard, (std::vector<float>{3})) << "handlers hear changes only";

    // Pressing and dragging set the value from the pointer across the fill's parent rect.
    Down({300, 125});
    // The pointer is 200 pixels into a rect 800 wide: 0.25 of the range 0..10.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // Far beyond the right end; a drag keeps its hold on the slider outside the rect, and the
    // value stops at the maximum.
    Down({2000, 125});
    EXPECT_FLOAT_EQ(slider.value(), 10);
    Up({2000, 125});
    runtime.Step(kDt);
    // With the value at its maximum the anchors span the whole parent, and the fill's zero
    // sizeDelta adds nothing, so both rects are equal.
    ExpectRectNear(fill.GetComponent<RectTransform>()->ScreenRect(), {100, 100, 800, 50}, "full");
}

TEST_F(UiTest, HorizontalLayoutPlacesChildrenByPreferredWidth) {
    GameObject& canvas = MakeCanvas();
    GameObject& row = MakeBox("Row", canvas, {0, 0, 1000, 200});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 5;
    // The padding is 10 on the left and right and 20 above and below, which leaves 980 x 160
    // inside the row.
    group.padding = {10, 10, 20, 20};

    GameObject& fixed = scene.CreateObject("Fixed", &row.transform());
    auto& fixedRect = fixed.AddComponent<RectTransform>();
    fixedRect.pivot = {0.5f, 0.5f};
    fixed.AddComponent<LayoutElement>().preferredWidth = 100;
    fixed.GetComponent<LayoutElement>()->preferredHeight = 60;
    GameObject& label = scene.CreateObject("Label", &row.transform());
    label.AddComponent<RectTransform>();
    Text& text = label.AddComponent<Text>();
    text.fontSize = 20;
    text.setText("<color=red>abcd</color>");  // 44 x 20 by the estimate
    GameObject& hidden = MakeBox("Hidden", row, {0, 0, 77, 77});
    hidden.SetActive(false);
    GameObject& plain = MakeBox("Plain", row, {0, 0, 50, 30});  // sized by its own rect

    auto rectOf = [](GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); };
    auto& rowRect = *row.GetComponent<RectTransform>();

    runtime.Step(kDt);  // the Input phase lays it out
    // Children start at the left padding and hang from the upper padding at y 180: 180 - 60 = 120
    // here. The next ones begin at 10 + 100 + 5 = 115 and 115 + 44 + 5 = 164; the inactive child
    // takes neither width nor a gap.
    ExpectRectNear(rectOf(fixed), {10, 120, 100, 60}, "fixed");
    ExpectRectNear(rectOf(label), {115, 160, 44, 20}, "label");
    ExpectRectNear(rectOf(plain), {164, 150, 50, 30}, "plain");
    ExpectRectNear(rectOf(hidden), {0, 0, 77, 77}, "inactive children are left alone");
    // Layout writes to the rects it also reads sizes from, so a second run over unchanged children
    // must not shift anything.
    LayoutRebuild(rowRect);
    ExpectRectNear(rectOf(plain), {164, 150, 50, 30}, "the same again");

    group.childAlignment = Alignment::MiddleCenter;
    LayoutRebuild(rowRect);
    float start = 10 + (980 - 204) / 2.0f;  // content: 100 + 44 + 50 and two gaps
    // Vertically the children are centred on y 100, the middle of the space between 20 and 180:
    // 100 - 60 / 2 = 70.
    ExpectRectNear(rectOf(fixed), {start, 70, 100, 60}, "centred fixed");
    ExpectRectNear(rectOf(label), {start + 105, 90, 44, 20}, "centred label");
    ExpectRectNear(rectOf(plain), {start + 154, 85, 50, 30}, "centred plain");

    group.childAlignment = Alignment::UpperLeft;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = true;
    for (int pass = 0; pass < 2; ++pass) {  // the same every time
        LayoutRebuild(rowRect);
        // The free 776 is shared equally, about 258.67 for each child. "Plain" is placed as if it
        // had its share too, but keeps its width of 50: its own rect is its preferred width, so a
        // widened rect would be read as a larger wish in the next pass.
        float extra = (980 - 204) / 3.0f;
        ExpectRectNear(rectOf(fixed), {10, 20, 100 + extra, 160}, "expanded fixed");
        ExpectRectNear(rectOf(label), {15 + 100 + extra, 20, 44 + extra, 160}, "expanded label");
        ExpectRectNear(rectOf(plain), {20 + 144 + 2 * extra, 20, 50, 160}, "plain keeps width");
    }

    // Only the measure and the flags change, not the label's text, yet the new size of 300 x 10
    // must reach the layout. The label's bottom is then 180 - 10 = 170.
    Text::SetMeasure([](const std::string&, float, bool) { return Vec2{300, 10}; });
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    LayoutRebuild(rowRect);
    ExpectRectNear(rectOf(label), {115, 170, 300, 10}, "measured by the backend's metrics");
}

// A group keeps its children's parts between frames: each change of the trees must reach it.
TEST_F(UiTest, LayoutFollowsChildrenShownGivenAnElementAndMovedAway) {
    GameObject& canvas = MakeCanvas();
    GameObject& row = MakeBox("Row", canvas, {0, 0, 1000, 200});
    row.AddComponent<HorizontalLayoutGroup>().spacing = 10;
    GameObject& first = MakeBox("First", row, {0, 0, 100, 50});
    GameObject& second = MakeBox("Second", row, {0, 0, 40, 50});
    GameObject& third = MakeBox("Third", row, {0, 0, 60, 50});
    third.SetActive(false);
    auto leftOf = [](GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().x; };
    runtime.Step(kDt);
    // The first child's 100 and one gap of 10; the hidden third takes no part yet.
    EXPECT_FLOAT_EQ(leftOf(second), 110);

    // Shown without any other change to the row, it must be found by the next frame's layout, at
    // 110 + 40 + 10 = 160.
    third.SetActive(true);
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(leftOf(third), 160) << "shown";

    LayoutElement& element = first.AddComponent<LayoutElement>();
    element.preferredWidth = 200;
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(leftOf(second), 210) << "given an element";
    element.setEnabled(false);
    element.preferredWidth = 300;
    LayoutRebuild(*row.GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(leftOf(second), 210) << "a disabled element is not read; the rect keeps 200";
    element.setEnabled(true);
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(leftOf(second), 310) << "enabled again, read as it is now";

    // The row closes up: the third child moves from 360 to 310, directly after the first one's 300
    // and the gap.
    second.transform().SetParent(&canvas.transform());
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(leftOf(third), 310) << "moved away";
}

TEST_F(UiTest, VerticalLayoutStacksChildrenFromTheTop) {
    GameObject& canvas = MakeCanvas();
    GameObject& column = MakeBox("Column", canvas, {0, 0, 1000, 1000});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.spacing = 10;
    group.padding = {20, 20, 30, 30};
    GameObject& first = MakeBox("First", column, {0, 0, 400, 100});
    GameObject& hidden = MakeBox("Hidden", column, {0, 0, 77, 77});
    hidden.SetActive(false);
    GameObject& second = MakeBox("Second", column, {0, 0, 300, 50});
    auto rectOf = [](GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); };

    runtime.Step(kDt);
    // The upper padding puts the first child's top at 1000 - 30 = 970 and its bottom at 870. One
    // gap of 10 and a height of 50 bring the second to 810.
    ExpectRectNear(rectOf(first), {20, 870, 400, 100}, "first, under the top padding");
    ExpectRectNear(rectOf(second), {20, 810, 300, 50}, "second, one gap below; hidden skipped");

    group.childAlignment = Alignment::MiddleCenter;
    group.childForceExpandWidth = true;
    LayoutRebuild(*column.GetComponent<RectTransform>());
    // The inner height of 940 less 160 of content leaves 780, half of it above the children: 970 -
    // 390 = 580.
    const float top = 1000 - 30 - (940 - 160) / 2.0f;  // content: 100 + 50 and one gap
    // Across the stacking direction a plain box is stretched to the inner width of 1000 - 40 =
    // 960, although its own rect said 400.
    ExpectRectNear(rectOf(first), {20, top - 100, 960, 100}, "centred, full width");
    ExpectRectNear(rectOf(second), {20, top - 160, 960, 50}, "centred second");
}

TEST_F(UiTest, DrawListFollowsCanvasOrderThenHierarchy) {
    GameObject& overlay = MakeCanvas(5);
    MakeBox("Popup", overlay, {0, 0, 10, 10});
    GameObject& canvas = MakeCanvas(0);
    GameObject& panel = MakeBox("Panel", canvas, {0, 0, 1080, 1920});
    GameObject& icon = MakeBox("Icon", panel, {10, 10, 100, 100});
    Image& iconImage = *icon.GetComponent<Image>();
    iconImage.fillAmount = 0.25f;
    iconImage.color = {1, 0, 0, 1};
    Button& button = icon.AddComponent<Button>();
    button.setInteractable(false);
    GameObject& label = scene.CreateObject("Label", &canvas.transform());
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>().setText("Hi <color=blue>there</color>");
    MakeBox("Hidden", canvas, {0, 0, 5, 5}).SetActive(false);
    GameObject& nested = MakeCanvas(-1);  // drawn first, though a child of the panel
    nested.transform().SetParent(&panel.transform());
    MakeBox("Backdrop", nested, {0, 0, 1080, 960});

    // Each item is told by its rect.
    std::vector<UiDrawItem> items = Drawn();
    // Canvases come in sorting order, -1, 0, 5, and inside each one a parent precedes its children
    // and earlier siblings precede later ones. The label has the default 100 x 100 rect in the
    // middle of the screen: (1080 - 100) / 2 = 490. "Hidden" is inactive and missing.
    const std::vector<std::pair<std::string, Rect>> expected = {
        {"Backdrop", {0, 0, 1080, 960}}, {"Panel", {0, 0, 1080, 1920}},
        {"Icon", {10, 10, 100, 100}},    {"Label", {490, 910, 100, 100}},
        {"Popup", {0, 0, 10, 10}},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        ExpectRectNear(items[i].rect, expected[i].second, expected[i].first);

    const UiDrawItem& iconItem = items[2];
    EXPECT_EQ(iconItem.kind, UiDrawItem::Kind::Image);
    EXPECT_FLOAT_EQ(iconItem.fillAmount, 0.25f);
    // The button's tint does not replace the image's colour; the two are multiplied.
    EXPECT_EQ(iconItem.color, MultiplyColors({1, 0, 0, 1}, button.disabledTint));
    const UiDrawItem& labelItem = items[3];
    EXPECT_EQ(labelItem.kind, UiDrawItem::Kind::Text);
    ASSERT_EQ(labelItem.runs.size(), 2u);
    EXPECT_EQ(labelItem.runs[1], (TextRun{"there", Color::Hex(0x0000ff)}));
}

TEST_F(UiTest, AReusedDrawListReadsAsAFreshOne) {
    GameObject& canvas = MakeCanvas();
    GameObject& box = MakeBox("Box", canvas, {0, 0, 10, 10});
    box.GetComponent<Image>()->fillAmount = 0.5f;
    GameObject& label = scene.CreateObject("Label", &canvas.transform());
    label.AddComponent<RectTransform>();
    Text& text = label.AddComponent<Text>();
    text.setText("a <color=red>long</color> label");
    text.bold = true;
    runtime.Step(kDt);
    std::vector<UiDrawItem> reused;
    // The list now holds an image with a partial fill and a bold label of three runs, state that
    // the later collections into the same slots must not pass on.
    CollectUi(scene, reused);

    // The label moves into the slot the picture had, with one run where it had three.
    box.SetActive(false);
    text.setText("short");
    CollectUi(scene, reused);
    const std::vector<UiDrawItem> fresh = Drawn();
    ASSERT_EQ(reused.size(), 1u);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(reused[0].kind, fresh[0].kind);
    EXPECT_EQ(reused[0].sprite, fresh[0].sprite);
    // A fill of 0.5 here would be a remnant of the picture that had this slot before.
    EXPECT_EQ(reused[0].fillAmount, fresh[0].fillAmount);
    EXPECT_EQ(reused[0].runs, fresh[0].runs);
    EXPECT_EQ(reused[0].bold, fresh[0].bold);

    // And back: the picture takes the first slot again, with nothing left of the label.
    box.SetActive(true);
    CollectUi(scene, reused);
    ASSERT_EQ(reused.size(), 2u);
    EXPECT_EQ(reused[0].kind, UiDrawItem::Kind::Image);
    EXPECT_TRUE(reused[0].runs.empty());
    // `text.bold` is still set, but it belongs to the label, which now sits in the second slot.
    EXPECT_FALSE(reused[0].bold);
    EXPECT_EQ(reused[0].fillAmount, 0.5f);
}

TEST_F(UiTest, DestroyedCanvasIsNeitherDrawnNorPressed) {
    GameObject& overlay = MakeCanvas(1);
    int overlayPresses = 0, basePresses = 0;
    MakeButton("Cover", overlay, {0, 0, 1080, 1920}).AddListener([&] { ++overlayPresses; });
    GameObject& base = MakeCanvas(0);
    MakeButton("Play", base, {0, 0, 200, 200}).AddListener([&] { ++basePresses; });
    // The point lies on both buttons; the one on the canvas with the higher order takes the press.
    Tap({100, 100});
    EXPECT_EQ(overlayPresses, 1);

    Destroy(overlay);
    runtime.Step(kDt);
    // What remains is the "Play" button; the destroyed canvas took its button with it. The tap
    // that follows now reaches what had been covered.
    ASSERT_EQ(Drawn().size(), 1u);
    Tap({100, 100});
    EXPECT_EQ(basePresses, 1);
    // A canvas made later joins the ones still standing.
    MakeBox("Banner", MakeCanvas(2), {0, 0, 10, 10});
    EXPECT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(overlayPresses, 1);
}

TEST_F(UiTest, TransformScaleGrowsTheDrawnAndPressableRect) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton("PunchButton", canvas, {100, 100, 200, 100});
    auto& buttonRect = *button.gameObject().GetComponent<RectTransform>();
    buttonRect.pivot = {0.5f, 0.5f};  // centred on (200, 150)
    // Moving the pivot to the centre changes the point that anchoredPosition places, so it goes
    // from the corner (100, 100) to the centre (200, 150) to keep the rect where it was.
    buttonRect.anchoredPosition = {200, 150};
    GameObject& badge = MakeBox("Badge", button.gameObject(), {0, 0, 20, 20});
    int presses = 0;
    button.AddListener([&] { ++presses; });
    button.transform().setLocalScale({2, 2, 1});

    runtime.Step(kDt);
    std::vector<UiDrawItem> items = Drawn();
    ASSERT_EQ(items.size(), 2u);
    // Doubling 200 x 100 about (200, 150) gives 400 x 200 with its corner at (0, 50). The badge
    // sits on that corner, and its 20 x 20 doubles as well.
    ExpectRectNear(items[0].rect, {0, 50, 400, 200}, "scaled about its pivot");
    ExpectRectNear(items[1].rect, {0, 50, 40, 40}, "children scale with it");
    Vec3 badgePosition = badge.transform().position();
    EXPECT_NEAR(badgePosition.x, 0, 1e-3f);
    EXPECT_NEAR(badgePosition.y, 50, 1e-3f);

    // The layout rect ends at x 300, the scaled one at 400, so this press counts only if the hit
    // test uses the scale.
    Tap({390, 60});  // outside the layout rect, inside the scaled one
    EXPECT_EQ(presses, 1);
}

TEST_F(UiTest, AnchoredPositionTweensOnGameTime) {
    GameObject& canvas = MakeCanvas();
    GameObject& toast = MakeBox("Toast", canvas, {0, 0, 100, 100});
    auto& rect = *toast.GetComponent<RectTransform>();
    bool done = false;
    TweenAnchoredPosition(rect, {400, 200}, 1).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    // Half a second of linear movement, so half of (400, 200). The tolerance of 1 covers float
    // steps, but not a whole frame, which moves x by about 6.7.
    runtime.StepFrames(30, kDt);
    EXPECT_NEAR(rect.anchoredPosition.x, 200, 1);
    EXPECT_NEAR(rect.anchoredPosition.y, 100, 1);
    // One frame more than the sixty of a full second, because adding 1/60 in floats may stop just
    // short of 1. The end itself is then exact.
    runtime.StepFrames(31, kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(rect.anchoredPosition, (Vec2{400, 200}));
    ExpectRectNear(rect.ScreenRect(), {400, 200, 100, 100}, "moved");

    GameObject& gone = MakeBox("Gone", canvas, {0, 0, 10, 10});
    Tween tween = TweenAnchoredPosition(*gone.GetComponent<RectTransform>(), {50, 50}, 1);
    Destroy(gone);
    runtime.StepFrames(2, kDt);
    EXPECT_FALSE(tween.IsActive()) << "ends silently with its object";
}

TEST_F(UiTest, FollowWorldKeepsANodeOverItsTargetAsTheCameraMoves) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<Camera>().orthographicSize = 16;  // 60 reference pixels a metre
    GameObject& tower = scene.CreateObject("Tower");
    tower.transform().setPosition({-6, 4, 0});
    GameObject& canvas = MakeCanvas();
    GameObject& label = MakeBox("Label", canvas, {0, 0, 100, 40});
    auto& follow = label.AddComponent<FollowWorld>();
    follow.target = tower.transform();
    // Added to the tower's (-6, 4), this makes the followed point (-6, 6).
    follow.worldOffset = {0, 2};
    runtime.Step(kDt);
    auto at = [&] { return label.GetComponent<RectTransform>()->anchoredPosition; };
    // The camera looks at the origin, which is the screen's middle (540, 960). Six metres left and
    // six up at 60 pixels each give (180, 1320).
    EXPECT_NEAR(at().x, 540 - 6 * 60, 1e-3f);
    EXPECT_NEAR(at().y, 960 + 6 * 60, 1e-3f);
    cameraObject.transform().setPosition({0, -20, 0});  // the dive: the tower leaves the top
    runtime.Step(kDt);
    // Seen from the lowered camera the point is 6 + 20 = 26 metres up, at y 2520. That is above
    // the 1920 of the screen: the node is not held at the edge.
    EXPECT_NEAR(at().y, 960 + 26 * 60, 1e-3f);
    Destroy(tower);
    runtime.Step(kDt);
    runtime.Step(kDt);
    EXPECT_NEAR(at().y, 960 + 26 * 60, 1e-3f);  // no target: it stays
}

// The walks over a canvas are kept from frame to frame; every change of a tree's shape between
// draws shows in the next draw list, in walk order, and so does a rect moved without one.
TEST_F(UiTest, DrawListFollowsEveryChangeOfTheTrees) {
    GameObject& canvas = MakeCanvas();
    GameObject& a = MakeBox("a", canvas, {0, 0, 10, 10});
    GameObject& b = MakeBox("b", canvas, {100, 0, 20, 20});
    GameObject& c = MakeBox("c", canvas, {200, 0, 30, 30});
    GameObject& bare = scene.CreateObject("bare", &canvas.transform());
    // Has a rect but no graphic, so its 40 does not appear until a later step adds an Image.
    bare.AddComponent<RectTransform>().sizeDelta = {40, 40};
    // Each box has a width of its own, so the list of widths tells both what is drawn and in which
    // order.
    auto widths = [&] {
        std::vector<float> drawn;
        for (const UiDrawItem& item : Drawn()) drawn.push_back(item.rect.width);
        return drawn;
    };
    ASSERT_EQ(widths(), (std::vector<float>{10, 20, 30}));

    // The steps build on one another: each expected list includes all the changes before it, so
    // they cannot be reordered or run singly.
    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<float> drawn;
    } steps[] = {
        {"deactivated", [&] { b.SetActive(false); }, {10, 30}},
        {"reactivated", [&] { b.SetActive(true); }, {10, 20, 30}},
        {"re-parented (drawn after its new parent)",
         [&] { c.transform().SetParent(&a.transform(), false); },
         {10, 30, 20}},
        {"given a graphic", [&] { bare.AddComponent<Image>(); }, {10, 30, 20, 40}},
        {"moved without a change of shape",
         [&] {
             b.GetComponent<RectTransform>()->sizeDelta = {25, 25};
         },
         {10, 30, 25, 40}},
        {"destroyed and freed, with the box under it",
         [&] {
             Destroy(a);
             // Destruction takes effect with a stepped frame. The third box goes too, because it
             // was made a child of the first one two changes earlier.
             runtime.Step(kDt);
         },
         {25, 40}},
        {"created",
         [&] {
             MakeBox("d", canvas, {300, 0, 50, 50});
         },
         {25, 40, 50}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(widths(), step.drawn) << step.change;
    }
}

// A swipe area: it keeps the pointer steps it is given.
class DragArea : public Selectable {
  public:
    // One entry per call, the kind of step and the x position cut to a whole number.
    std::vector<std::string> steps;

  protected:
    // Lets this area take over a press that began on a button inside it once the pointer has moved
    // far enough; the button then loses that press.
    bool TakesDragsFromButtons() const override { return true; }
    void OnPointerDown(Vec2 p) override { steps.push_back("down " + std::to_string(int(p.x))); }
    void OnPointerDrag(Vec2 p) override { steps.push_back("drag " + std::to_string(int(p.x))); }
    void OnPointerUp(Vec2 p) override { steps.push_back("up " + std::to_string(int(p.x))); }
};

TEST_F(UiTest, APressThatSlidesOffAButtonGoesToTheDragAreaAroundIt) {
    GameObject& canvas = MakeCanvas();
    GameObject& area = MakeBox("Area", canvas, {0, 0, 1080, 1920});
    auto& drags = area.AddComponent<DragArea>();
    Button& button = MakeButton("Button", area, {400, 900, 200, 200});
    int presses = 0;
    button.AddListener([&] { ++presses; });

    // A press that stays within the threshold is the button's.
    Down({500, 1000});
    // Moves by 20 pixels, which is not enough for the area to take over; the 40 pixels further
    // down are.
    Pointer::Set(true, {520, 1000});
    runtime.Step(kDt);
    EXPECT_TRUE(button.isPressed());
    Up({520, 1000});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(drags.steps.empty());

    // One that moves further goes over to the area from where it began, and presses nothing.
    Down({500, 1000});
    Pointer::Set(true, {460, 1000});
    runtime.Step(kDt);
    EXPECT_FALSE(button.isPressed());
    Pointer::Set(true, {300, 1000});
    runtime.Step(kDt);
    Up({540, 1000});
    EXPECT_EQ(presses, 1);
    // The area is told "down 500", where the press began, although it took over at 460. The
    // release at 540 is inside the button again, and still presses nothing.
    EXPECT_EQ(drags.steps,
              (std::vector<std::string>{"down 500", "drag 460", "drag 300", "up 540"}));
    // Touching the button had selected it; the takeover moves the selection to the area as well.
    EXPECT_EQ(ui().selected(), &drags);

    // A press on the area itself drags it from the start.
    drags.steps.clear();
    Down({100, 100});
    Up({100, 100});
    // No button is involved, so the area gets the press at once, and without movement there is no
    // drag entry.
    EXPECT_EQ(drags.steps, (std::vector<std::string>{"down 100", "up 100"}));
}

}  // namespace
