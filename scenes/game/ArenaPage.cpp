#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"

using namespace engine;
using namespace game_look;

// Until it opens, the page says what it will hold.
void BuildArenaPage(Scene& scene, GameObject& page, const GameManagers& /*managers*/) {
    PageTitle(scene, page, "ArenaPageTitle", "ARENAS");
    ui_kit::Label(scene, "ArenaPageComingText", page,
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300}}, "The arenas are coming.",
                  {48, kLabel});
}
