/*
 * Fills the arena page and puts a MenuManager component on the page object itself. The content is
 * loaded from two JSON files and moved into that component, next to the label, picture and
 * description it is shown in. The arrows and the chat button only forward their presses to the
 * component, through a Ref tested each time.
 */
#include <utility>

#include "Scripts/Data/ArenaContent.h"
#include "Scripts/Managers/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;

namespace {

// An arrow beside the picture that turns the panel's pages.
void Arrow(Scene& scene, GameObject& page, MenuManager& arenas, const char* name, float x,
           const char* caption, void (*turn)(MenuManager&)) {
    // `x` is measured from the page's centre. At -440 the 130-wide arrow spans -505 to -375, clear
    // of the picture, whose left edge is at -300.
    Button& arrow = CaptionButton(scene, name, page, {{0.5f, 1}, {0.5f, 1}, {x, -520}, {130, 200}},
                                  caption, 90);
    // `turn` is a plain function pointer, so the lambdas passed in must capture nothing; the
    // manager reaches them as an argument.
    arrow.AddListener([ref = Ref<MenuManager>(arenas), turn] {
        if (ref) turn(*ref);
    });
}

}  // namespace

// The arena page: the arenas one at a time, with arrows to page through them, and the button
// that opens the players' chat group.
void BuildArenaPage(Scene& scene, GameObject& page, const GameManagers& /*managers*/) {
    PageTitle(scene, page, "ArenaPageTitle", "ARENAS");
    // Not const, because its lists are moved out below.
    ArenaSettings content =
        ArenaSettings::Load(Sprites::PathOf("arenas.json"), Sprites::PathOf("settings.json"));

    auto& arenas = page.AddComponent<MenuManager>();
    arenas.arenaName = ui_kit::Label(
        scene, "ArenaName", page, {{0.5f, 1}, {0.5f, 1}, {0, -150}, {1000, 100}}, "", {70, kLabel});
    GameObject& picture =
        ui_kit::Node(scene, "ArenaImage", page, {{0.5f, 1}, {0.5f, 1}, {0, -270}, {600, 520}});
    // Starts with no picture, just as the name and description start as empty text.
    arenas.arenaImage = ui_kit::AddImage(picture, nullptr);
    // On a light chip, where the dark description and the green and red lines all read.
    GameObject& description = ui_kit::Node(scene, "ArenaDescriptionChip", page,
                                           {{0.5f, 1}, {0.5f, 1}, {0, -820}, {1000, 210}});
    ui_kit::AddImage(description, ui_kit::Art("chip"));
    arenas.arenaDescription =
        ui_kit::Label(scene, "ArenaDescription", description,
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 180}}, "", {48, kOutline});
    arenas.arenaDescription->wrap = true;
    // From here on `content` is being emptied: each field is moved once and must not be read
    // again.
    arenas.arenaNames = std::move(content.names);
    arenas.arenaImages = std::move(content.images);
    arenas.arenaDescriptions = std::move(content.descriptions);
    arenas.chatGroupLink = std::move(content.chatGroupLink);
    Arrow(scene, page, arenas, "ArenaChangeLeftButton", -440, "<",
          [](MenuManager& m) { m.ArenaChangeLeft(); });
    Arrow(scene, page, arenas, "ArenaChangeRightButton", 440, ">",
          [](MenuManager& m) { m.ArenaChangeRight(); });

    // Its lower edge is at 300 and the button below reaches 120 + 170 = 290, so a taller button
    // would run into this text.
    ui_kit::Label(scene, "DiscordJoinCaption", page, {{0.5f, 0}, {0.5f, 0}, {0, 300}, {1000, 100}},
                  "Meet other players, share tips and hear news first:", {40, kLabel})
        .wrap = true;
    Button& join = CaptionButton(scene, "DiscordJoinButton", page,
                                 {{0.5f, 0}, {0.5f, 0}, {0, 120}, {640, 170}}, "JOIN THE CHAT", 60);
    join.AddListener([ref = Ref<MenuManager>(arenas)] {
        if (ref) ref->DiscordJoin();
    });
}
