/*
 * Lays five pages side by side on one strip and builds a bar with a tab for each. One table drives
 * both loops, so a page and its tab share an index. BuildMenuStrip makes the strip first, lets
 * each page's builder fill its area, then adds the tabs, and last creates the components that hold
 * references to the finished objects. The strip's own position decides which page is in view.
 */
#include <array>
#include <string>

#include "Scripts/Manager/Menu/MenuBarButtons.h"
#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Manager/Menu/PageButton.h"
#include "Scripts/Manager/Menu/PageSwipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

using PageBuilder = void (*)(Scene&, GameObject&, const GameManagers&);

struct PageKind {
    const char* name;     // the page object's
    const char* caption;  // under its bar button
    const char* icon;
    PageBuilder build;
    bool opaque;  // the battle page lets the lane show through
};

// The order here is the left-to-right order of pages and tabs, and MenuUIManager::kStartPage
// counts along it. Moving a row therefore changes which page the menu opens on unless that
// constant moves too.
constexpr std::array<PageKind, 5> kPages{{
    {"ShopPage", "SHOP", "icon_shop", BuildShopPage, true},
    {"HeroPage", "HEROES", "icon_heroes", BuildHeroPage, true},
    {"BattlePage", "BATTLE", "icon_battle", BuildBattlePage, false},
    {"ArenaPage", "ARENAS", "icon_arena", BuildArenaPage, true},
    {"QuestPage", "QUESTS", "icon_quests", BuildQuestPage, true},
}};

// The pages sit between the wallet bar at the top and the page bar at the bottom.
constexpr float kPageBottom = 196;
constexpr float kPageTop = 150;
constexpr float kBarWidth = 1060;
constexpr float kBarPadding = 10;
constexpr float kBarSpacing = 6;
constexpr float kSelectedWidth = 300;
// What remains for each of the four unselected tabs: (1060 - 20 - 24 - 300) / 4 = 179. Both 4s
// follow from five pages (four gaps, four unselected tabs), so a sixth page needs them changed.
constexpr float kUnselectedWidth =
    (kBarWidth - 2 * kBarPadding - 4 * kBarSpacing - kSelectedWidth) / 4;
constexpr Color kBackdrop = Color::Hex(0x16264f);

// Page i, filling the strip and shifted i page widths to the right, with its backdrop: the
// backdrop is what a finger grabs to swipe.
GameObject& BuildPage(Scene& scene, GameObject& pagesParent, int index, const PageKind& kind) {
    GameObject& page = ui_kit::Fill(scene, kind.name, pagesParent);
    page.GetComponent<RectTransform>()->anchoredPosition = {index * Canvas::kReferenceWidth, 0};
    GameObject& area = scene.CreateObject(std::string(kind.name) + "Area", &page.transform());
    auto& rect = area.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // The size is relative to the stretched anchors: 196 + 150 = 346 shorter than the page. Moving
    // the centre up by (196 - 150) / 2 = 23 then leaves 196 free below and 150 above.
    rect.sizeDelta = {-24, -(kPageBottom + kPageTop)};
    rect.anchoredPosition = {0, (kPageBottom - kPageTop) / 2};
    // A page that isn't opaque still gets an image, fully clear, because the swipe needs something
    // there to grab.
    ui_kit::AddImage(area, nullptr, kind.opaque ? kBackdrop : Color{0, 0, 0, 0}, true);
    return area;
}

GameObject& BuildBarButton(Scene& scene, GameObject& parent, int index, const PageKind& kind) {
    const std::string suffix = std::to_string(index);
    Button& button =
        ui_kit::AddButton(scene, "ShowPageButton" + suffix, parent,
                          {{0, 1}, {0, 1}, {}, {kUnselectedWidth, 150}}, ui_kit::Art("button"));
    button.gameObject().AddComponent<LayoutElement>().preferredWidth = kUnselectedWidth;
    GameObject& icon = ui_kit::Node(scene, "IconRT" + suffix, button.gameObject(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {96, 96}});
    ui_kit::AddImage(icon, ui_kit::Art(kind.icon));
    // The caption's box is 280 wide: more than an unselected tab's 179, but within a selected
    // tab's 300.
    Text& label =
        ui_kit::Label(scene, "Label" + suffix, button.gameObject(),
                      {{0.5f, 0}, {0.5f, 0}, {0, 10}, {280, 52}}, kind.caption, {40, kOutline});
    auto& pageButton = button.gameObject().AddComponent<PageButton>();
    pageButton.iconRT = *icon.GetComponent<RectTransform>();
    pageButton.label = label.gameObject();
    pageButton.iconMoveDistance = 26;
    pageButton.animationDuration = 0.2f;
    return button.gameObject();
}

}  // namespace

void BuildMenuStrip(Scene& scene, GameObject& menuPanel, GameObject& menuBar,
                    const GameManagers& managers) {
    GameObject& strip = ui_kit::Fill(scene, "ScrollableRect", menuPanel);
    auto& grip = strip.AddComponent<PageSwipe>();
    GameObject& pagesParent = ui_kit::Fill(scene, "PagesParent", strip);
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        // Builders receive the inset area, not the full page, so their anchors are relative to the
        // space between the two bars.
        GameObject& area = BuildPage(scene, pagesParent, static_cast<int>(i), kPages[i]);
        kPages[i].build(scene, area, managers);
    }
    // Built on its first page already, so the opening slide has nowhere to go.
    strip.GetComponent<RectTransform>()->anchoredPosition = {
        -MenuUIManager::kStartPage * Canvas::kReferenceWidth, 0};

    ui_kit::AddImage(menuBar, ui_kit::Art("panel"), Color::White(), true);
    GameObject& buttons = ui_kit::Fill(scene, "PageButtonsParent", menuBar);
    auto& row = buttons.AddComponent<HorizontalLayoutGroup>();
    row.padding = {kBarPadding, kBarPadding, kBarPadding, kBarPadding};
    row.spacing = kBarSpacing;
    row.childAlignment = Alignment::MiddleCenter;
    row.childForceExpandHeight = true;
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        GameObject& tab = BuildBarButton(scene, buttons, static_cast<int>(i), kPages[i]);
        // Matching on the builder keeps the badge on the quest tab wherever its row stands in the
        // table.
        if (kPages[i].build == BuildQuestPage) BuildQuestBadge(scene, tab);
    }

    GameObject& manager = scene.CreateObject("MenuUIManager", &menuPanel.transform());
    auto& pages = manager.AddComponent<MenuUIManager>();
    pages.scrollableRect = *strip.GetComponent<RectTransform>();
    pages.pagesParent = *pagesParent.GetComponent<RectTransform>();
    pages.pageSwapDuration = 0.3f;
    pages.pageSwapEasing = Ease::OutCubic;
    // The swipe component was added before the manager existed, so its reference can only be
    // filled in here.
    grip.pages = pages;
    auto& bar = manager.AddComponent<MenuBarButtons>();
    bar.pageButtonsParent = buttons.transform();
    // The same two widths the bar was measured with: one tab at 300 and four at 179 fill it
    // exactly.
    bar.minMaxWidth = {kUnselectedWidth, kSelectedWidth};
    bar.animationDuration = 0.25f;
}

// Shared by the page builders. The heading spans 30 to 140 below the area's top, and BuildHeroPage
// starts its hint right at 140.
void PageTitle(Scene& scene, GameObject& page, const char* name, const char* title) {
    ui_kit::Label(scene, name, page, {{0.5f, 1}, {0.5f, 1}, {0, -30}, {1000, 110}}, title,
                  {84, kGold});
}
