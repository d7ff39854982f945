#include "Scripts/Data/QuestContent.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Quest/QuestBadge.h"
#include "Scripts/Quest/QuestManager.h"
#include "Scripts/Quest/QuestTracker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/StagesArea.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"

using namespace engine;
using namespace game_look;

namespace {

constexpr float kRowWidth = 1000;
constexpr float kRowHeight = 250;

// One quest row: the title and the reward along the top, the bar with its percentage or the
// claim button along the bottom.
void QuestRow(GameObject& row) {
    Scene& scene = row.scene();
    auto& rect = row.AddComponent<RectTransform>();
    rect.sizeDelta = {kRowWidth, kRowHeight};
    ui_kit::AddImage(row, ui_kit::Art("panel"));
    auto& container = row.AddComponent<QuestContainer>();
    container.titleText =
        ui_kit::Label(scene, "TitleText", row, {{0, 1}, {0, 1}, {30, -20}, {700, 80}}, "",
                      {52, kLabel, Alignment::MiddleLeft});
    container.coinText =
        ui_kit::IconLabel(scene, row, "Coin", {{1, 1}, {1, 1}, {-24, -20}, {220, 80}}, "icon_gold",
                          "CoinText", {48, kGold});

    GameObject& bar =
        ui_kit::Node(scene, "ProgressBar", row, {{0, 0}, {0, 0}, {30, 28}, {500, 70}});
    ui_kit::AddImage(bar, ui_kit::Art("panel"));
    GameObject& fill = ui_kit::Fill(scene, "ProgressFill", bar);
    ui_kit::AddImage(fill, ui_kit::Art("bar"), kXp);
    auto& slider = bar.AddComponent<Slider>();
    slider.fillRect = *fill.GetComponent<RectTransform>();
    slider.setInteractable(false);  // the player reads it, never drags it
    container.progressBar = slider;
    // Beside the bar, where neither its fill nor its track is behind it; it goes with the bar
    // when the claim button takes its place.
    container.progressText =
        ui_kit::Label(scene, "ProgressText", bar, {{1, 0.5f}, {0, 0.5f}, {20, 2}, {180, 64}}, "",
                      {44, kLabel, Alignment::MiddleLeft});

    Button& claim = ui_kit::AddButton(
        scene, "ClaimButton", row, {{1, 0}, {1, 0}, {-24, 18}, {300, 120}}, ui_kit::Art("button"));
    ui_kit::Label(scene, "ClaimCaption", claim.gameObject(),
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {280, 110}}, "CLAIM", {60, kOutline});
    claim.AddListener([ref = Ref<QuestContainer>(container)] {
        if (ref) ref->Claim();
    });
    container.claimButton = claim;
    claim.gameObject().SetActive(false);  // until the quest is fulfilled
}

}  // namespace

// Up to five open quests with their progress; a fulfilled quest is claimed for its gold and the
// next quest of the table takes its place.
void BuildQuestPage(Scene& scene, GameObject& page, const GameManagers& /*managers*/) {
    PageTitle(scene, page, "QuestPageTitle", "QUESTS");
    GameObject& list = ui_kit::Node(scene, "QuestContainerParent", page,
                                    {{0.5f, 1}, {0.5f, 1}, {0, -160}, {kRowWidth, 1380}});
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.spacing = 18;
    column.childAlignment = Alignment::UpperCenter;

    // Beside the page, not on it: the tracker counts the battle's events while the menu is away.
    GameObject& object = scene.CreateObject("QuestManager");
    auto& quests = object.AddComponent<QuestManager>();
    quests.quests = QuestSettings::Load(Sprites::PathOf("quests.json")).quests;
    quests.QuestContainerPrefab = QuestRow;
    quests.questContainerParent = list.transform();
    object.AddComponent<QuestTracker>();
}

void BuildQuestBadge(Scene& scene, GameObject& tab) {
    GameObject& badge =
        ui_kit::Node(scene, "QuestBadge", tab, {{1, 1}, {0.5f, 0.5f}, {-18, -14}, {64, 64}});
    ui_kit::AddImage(badge, ui_kit::Art("badge"));
    ui_kit::Label(scene, "QuestBadgeText", badge, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {64, 64}},
                  "!", {48, Color::White()});
    badge.SetActive(false);
    auto& watch = badge.transform().parent()->gameObject().AddComponent<QuestBadge>();
    watch.badge = badge;
    if (GameObject* manager = FindNamed(scene, "QuestManager"))
        watch.quests = *manager->GetComponent<QuestManager>();
}
