/*
 * Builds a menu in code and drives it frame by frame to check that the page strip, the button bar
 * and the finger agree on which page is shown. Presses, direct calls and swipes all lead to
 * MenuUIManager, which slides the strip and announces the page. The tests read the outcome from
 * the strip's x, the bar's widths, icons and labels, and the recorded announcements. The fixture
 * leaves the menu unopened, so a test calls Open before it uses the menu.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Manager/Menu/MenuBarButtons.h"
#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Manager/Menu/PageButton.h"
#include "Scripts/Manager/Menu/PageSwipe.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr int kPages = 5;
constexpr float kWidth = 1080;
// At this frame length the 0.3 s slide takes 15 frames and the 0.2 s width and icon changes take
// 10, so a run of 0.4 s ends with everything at rest.
constexpr float kDt = 0.02f;
constexpr Vec2 kMinMax{150, 300};

// A strip of five full-screen pages with a grip, and a bar of five buttons, wired as the menu
// wires them: the slide takes 0.3 s, a width change 0.2 s, an icon rises 40 in 0.2 s.
struct MenuPagesTest : GameTest {
    MenuUIManager* strip = nullptr;
    MenuBarButtons* bar = nullptr;
    RectTransform* scrollable = nullptr;
    std::array<LayoutElement*, kPages> widths{};
    std::array<RectTransform*, kPages> icons{};
    std::array<GameObject*, kPages> labels{};
    std::array<Button*, kPages> buttons{};
    std::vector<int> changes;
    int staticChanges = 0;
    // Declared after changes and staticChanges, so destroyed before them: the callbacks write to
    // both, and staticPageChanged, being static, outlives the fixture.
    Subscription changed, staticChanged;

    MenuPagesTest() {
        // Components are added first and wired afterwards, with references running both ways
        // between strip and manager, so the whole hierarchy goes up in one batch.
        Scene::Batch batch(scene);
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // This local hides the member of the same name, which is why the manager is reached
        // through this->strip further down.
        GameObject& strip = Fill("ScrollableRect", canvas);
        scrollable = strip.GetComponent<RectTransform>();
        GameObject& pages = Fill("PagesParent", strip);
        for (int i = 0; i < kPages; ++i) {
            GameObject& page = Fill("Page" + std::to_string(i), pages);
            page.AddComponent<Image>().raycastTarget = true;
        }
        GameObject& row = scene.CreateObject("PageButtonsParent", &canvas.transform());
        for (int i = 0; i < kPages; ++i) {
            GameObject& button =
                scene.CreateObject("ShowPageButton" + std::to_string(i), &row.transform());
            buttons[i] = &button.AddComponent<Button>();
            widths[i] = &button.AddComponent<LayoutElement>();
            widths[i]->preferredWidth = kMinMax.x;
            GameObject& icon = scene.CreateObject("Icon", &button.transform());
            icons[i] = &icon.AddComponent<RectTransform>();
            // The rest height is not zero, so a raised icon must end at 10 + 40 = 50; one set to
            // the distance itself would stop at 40 and fail.
            icons[i]->anchoredPosition = {0, 10};
            labels[i] = &scene.CreateObject("Label", &button.transform());
            auto& pageButton = button.AddComponent<PageButton>();
            pageButton.iconRT = *icons[i];
            pageButton.label = *labels[i];
            pageButton.iconMoveDistance = 40;
            pageButton.animationDuration = 0.2f;
        }
        GameObject& manager = scene.CreateObject("MenuUIManager");
        this->strip = &manager.AddComponent<MenuUIManager>();
        this->strip->scrollableRect = *scrollable;
        this->strip->pagesParent = *pages.GetComponent<RectTransform>();
        this->strip->pageSwapDuration = 0.3f;
        this->strip->pageSwapEasing = Ease::Linear;
        strip.AddComponent<PageSwipe>().pages = *this->strip;
        bar = &manager.AddComponent<MenuBarButtons>();
        bar->pageButtonsParent = row.transform();
        bar->minMaxWidth = kMinMax;
        bar->animationDuration = 0.2f;
        changed = this->strip->pageChanged.Subscribe([this](int page) { changes.push_back(page); });
        staticChanged = MenuUIManager::staticPageChanged.Subscribe([this] { ++staticChanges; });
    }

    GameObject& Fill(const std::string& name, GameObject& parent) {
        GameObject& object = scene.CreateObject(name, &parent.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        return object;
    }

    // Page i is in view when the strip stands at -i * 1080: page 2 at -2160, page 4 at -4320.
    float StripX() const { return scrollable->anchoredPosition.x; }
    void ExpectSelected(int page) {
        for (int i = 0; i < kPages; ++i) {
            const bool selected = i == page;
            EXPECT_FLOAT_EQ(widths[i]->preferredWidth, selected ? kMinMax.y : kMinMax.x) << i;
            EXPECT_EQ(labels[i]->activeSelf(), selected) << i;
            EXPECT_FLOAT_EQ(icons[i]->anchoredPosition.y, selected ? 50.f : 10.f) << i;
        }
    }
    void Open() { Run(0.5f, kDt); }
};

TEST_F(MenuPagesTest, OpensOnTheMiddlePageWithItsButtonWidenedAndRaised) {
    // No frame has run yet, so the labels must be hidden by the setup itself rather than by the
    // first page change.
    for (int i = 0; i < kPages; ++i) EXPECT_FALSE(labels[i]->activeSelf());
    Open();
    EXPECT_TRUE(strip->IsControllable());
    EXPECT_EQ(strip->currentPageIndex, 2);
    EXPECT_FLOAT_EQ(StripX(), -2 * kWidth);
    for (int i = 0; i < kPages; ++i)
        EXPECT_FLOAT_EQ(strip->pagesParent->transform()
                            .children()[i]
                            ->gameObject()
                            .GetComponent<RectTransform>()
                            ->anchoredPosition.x,
                        i * kWidth);
    ExpectSelected(2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(staticChanges, 1);
}

TEST_F(MenuPagesTest, ABarPressSlidesThereAndTheShownPageIgnoresItsOwnButton) {
    Open();
    buttons[2]->Press();
    Run(0.4f, kDt);
    EXPECT_EQ(changes, std::vector<int>{2});

    buttons[4]->Press();
    Run(0.1f, kDt);
    // Five of the slide's fifteen linear frames have gone, about a third of the way from -2160 to
    // -4320, so the strip is near -2880.
    const float midway = StripX();
    EXPECT_LT(midway, -2 * kWidth);
    EXPECT_GT(midway, -4 * kWidth);
    // A second press mid-slide starts from where the strip stands, toward the new page.
    buttons[0]->Press();
    runtime.Step(kDt);
    // One frame is enough to see the turn: the strip has moved right from midway but has not
    // jumped to its goal at 0.
    EXPECT_GT(StripX(), midway);
    EXPECT_LT(StripX(), 0);
    Run(0.4f, kDt);
    EXPECT_FLOAT_EQ(StripX(), 0);
    ExpectSelected(0);
    // Page 4 is announced though the strip never settled there, so the announcement does not wait
    // for the end of the slide.
    EXPECT_EQ(changes, (std::vector<int>{2, 4, 0}));
}

TEST_F(MenuPagesTest, NextPreviousAndBackReplayTheSlideWithinThePages) {
    Open();
    // Plain function pointers rather than member pointers: GCC's null check misfires on calls
    // through a member-function pointer.
    struct Step {
        void (*call)(MenuUIManager&);
        int page;
    };
    const auto next = [](MenuUIManager& m) { m.ShowNextPage(); };
    const auto previous = [](MenuUIManager& m) { m.ShowPreviousPage(); };
    const auto back = [](MenuUIManager& m) { m.BackToCurrentPage(); };
    // Calls that cannot move the strip still announce the page: the third next and the back at 4,
    // and the last previous at 0. With the opening on page 2 that makes ten announcements.
    const std::vector<Step> steps{{next, 3},     {next, 4},     {next, 4},
                                  {back, 4},     {previous, 3}, {previous, 2},
                                  {previous, 1}, {previous, 0}, {previous, 0}};
    std::vector<int> expected{2};
    for (const Step& step : steps) {
        step.call(*strip);
        Run(0.4f, kDt);
        expected.push_back(step.page);
        EXPECT_EQ(strip->currentPageIndex, step.page);
        EXPECT_FLOAT_EQ(StripX(), -step.page * kWidth);
        ExpectSelected(step.page);
    }
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(staticChanges, static_cast<int>(expected.size()));
    EXPECT_EQ(bar->currentPageIndex, 0);
}

TEST_F(MenuPagesTest, TheStripFollowsTheFingerAndSettlesOnAPage) {
    Open();
    struct Swipe {
        float by;  // reference pixels, negative to the left
        int page;  // where it settles from page 2
    };
    // Each swipe starts where the last one settled. From page 2, -100 falls back, while -300,
    // little over a quarter of a page, already turns to 3, so settling is not plain rounding. From
    // 3, 700 returns to 2, and -1700 from there passes 3 and settles on 4.
    for (const Swipe swipe : {Swipe{-100, 2}, Swipe{-300, 3}, Swipe{700, 2}, Swipe{-1700, 4}}) {
        const int from = strip->currentPageIndex;
        Pointer::Set(true, {540, 960});
        runtime.Step(kDt);
        Pointer::Set(true, {540 + swipe.by / 2, 960});
        runtime.Step(kDt);
        EXPECT_NEAR(StripX(), -from * kWidth + swipe.by / 2, 0.01f);
        Pointer::Set(true, {540 + swipe.by, 960});
        runtime.Step(kDt);
        Pointer::Set(false, {540 + swipe.by, 960});
        Run(0.4f, kDt);
        EXPECT_EQ(strip->currentPageIndex, swipe.page) << swipe.by;
        EXPECT_FLOAT_EQ(StripX(), -swipe.page * kWidth) << swipe.by;
        ExpectSelected(swipe.page);
    }
    // Past the last page the strip gives a little and comes back.
    Pointer::Set(true, {800, 960});
    runtime.Step(kDt);
    Pointer::Set(true, {200, 960});
    runtime.Step(kDt);
    // The finger went 600 to the left; a strip that followed it fully would stand at -4920.
    EXPECT_GT(StripX(), -4 * kWidth - 600);
    Pointer::Set(false, {200, 960});
    Run(0.4f, kDt);
    EXPECT_FLOAT_EQ(StripX(), -4 * kWidth);
}

}  // namespace
