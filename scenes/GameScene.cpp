/*
 * Assembles the GAME scene in dependency order and puts the last throw into words. Settings load
 * first, then come the managers, the lane and the hook, because the UI builders after them take
 * references to what those calls return. The lane's director learns the field's hero counts before
 * the UI is built.
 */
#include "scenes/GameScene.h"

#include <cmath>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Data/GameContent.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "scenes/UiKit.h"
#include "scenes/game/ArcadeArea.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/StagesArea.h"
#include "scenes/game/TutorialArea.h"

void BuildGameScene(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    const GameContent content = GameContent::Load(engine::Sprites::contentRoot());
    const BattleSettings battle = BattleSettings::Load(engine::Sprites::PathOf("battle.json"));

    const GameManagers managers = BuildManagers(scene, content);
    BuildWorld(scene);
    const BattleLane lane = BuildBattleLane(scene, battle);
    Hook& hook = BuildHookAndField(scene, content.hook, managers.hookStats);
    // Each type is rounded up on its own before it is added to its kind: two types of one kind
    // with heroCount 2.5 and 1.2 give 3 + 2 = 5.
    for (const HookedHero::HeroType& type : content.hook.heroTypes) {
        const std::size_t kind = GameManager::KindOf(type.name);
        // A name whose kind lies past the end of the array is skipped, which keeps the write in
        // bounds.
        if (kind < lane.director.heroTokensInField.size())
            lane.director.heroTokensInField[kind] += static_cast<int>(std::ceil(type.heroCount));
    }

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    ui_kit::Fill(scene, "WorldLabels", canvas);
    BuildHud(scene, canvas, managers, hook);
    BuildBattleControls(scene, canvas, lane, hook);
    BuildPanels(scene, canvas, managers);
    BuildStagesAndWaves(scene, canvas, managers, lane, battle);
    BuildTutorial(scene);
    BuildArcade(scene, canvas);
    BuildPowerUps(scene, canvas, lane.director);
    BuildThrowView(scene, canvas, managers, hook);
}

std::string DescribeLastThrow(const engine::Scene& scene) {
    // The first object that carries a Hook decides the answer, and an empty catch still reads
    // "caught 0 heroes".
    for (const auto& object : scene.objects()) {
        const Hook* hook = object->GetComponent<Hook>();
        if (!hook) continue;
        const std::size_t heroes = hook->hookedHero.size();
        return "caught " + std::to_string(heroes) + (heroes == 1 ? " hero, +" : " heroes, +") +
               std::to_string(hook->CatchValue()) + " tokens";
    }
    return "there is no hook in this scene";
}
