#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"

using namespace engine;
using namespace game_look;

// Until it opens, the page says what it will hold.
void BuildQuestPage(Scene& scene, GameObject& page, const GameManagers& /*managers*/) {
    PageTitle(scene, page, "QuestPageTitle", "QUESTS");
    ui_kit::Label(
        scene, "QuestPageComingText", page, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300}},
        "Quests are on their way:\nsoon they will set you goals\nand pay gold for reaching them.",
        {48, kLabel});
}
