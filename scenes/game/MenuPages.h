#pragma once

struct GameManagers;
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The menu is a strip of five pages with a bar of page buttons. MenuStrip.cpp builds the strip,
// its bar and each page's backdrop, then fills page i with its builder below; `page` is the area
// between the wallet bar and the page bar. Each builder lives in a file of its own.
void BuildMenuStrip(engine::Scene& scene, engine::GameObject& menuPanel,
                    engine::GameObject& menuBar, const GameManagers& managers);

void BuildShopPage(engine::Scene& scene, engine::GameObject& page, const GameManagers& managers);
void BuildHeroPage(engine::Scene& scene, engine::GameObject& page, const GameManagers& managers);
void BuildBattlePage(engine::Scene& scene, engine::GameObject& page, const GameManagers& managers);
void BuildArenaPage(engine::Scene& scene, engine::GameObject& page, const GameManagers& managers);
void BuildQuestPage(engine::Scene& scene, engine::GameObject& page, const GameManagers& managers);
// A badge on the quest page's tab `tab`, shown while a quest waits to be claimed.
void BuildQuestBadge(engine::Scene& scene, engine::GameObject& tab);

// A page's heading at its top.
void PageTitle(engine::Scene& scene, engine::GameObject& page, const char* name, const char* title);
