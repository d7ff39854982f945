#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"

using namespace engine;
using namespace game_look;

// Until it opens, the page says what it will hold.
void BuildShopPage(Scene& scene, GameObject& page, const GameManagers& /*managers*/) {
    PageTitle(scene, page, "ShopPageTitle", "SHOP");
    ui_kit::Label(scene, "ShopPageComingText", page,
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300}},
                  "Chests of gold and energy\nare on their way: soon\nyou can open them here.",
                  {48, kLabel});
}
