#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Hook/ThrowHint.h"
#include "Scripts/Menu/PopUpController.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Text.h"

namespace game_test {

// Makes `store` the saved progress the game's components use while this lives.
class UseStore {
  public:
    explicit UseStore(engine::SaveStore& store) { engine::SaveStore::SetCurrent(&store); }
    ~UseStore() { engine::SaveStore::SetCurrent(nullptr); }
    UseStore(const UseStore&) = delete;
    UseStore& operator=(const UseStore&) = delete;
};

// An empty folder of this process's own under the temporary folder, removed with all it holds
// when this goes. A save file lives beside its journal and backup files; deleting only the file
// left those behind, and a later process given the same id read them back as saved progress.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("deepcast_" + name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& file) const { return path_ / file; }

  private:
    std::filesystem::path path_;
};

// A fresh in-memory store, a frame loop, a portrait screen and the game's globals at their
// program-start values. The store outlives the scene, as it does in the game.
struct GameTest : ::testing::Test {
    engine::SaveStore store;
    UseStore useStore{store};
    engine::Runtime runtime;
    engine::Scene& scene = runtime.scene();

    GameTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::Pointer::Set(false, {});
        engine::Random::Seed(7);
        Hook::throwCount = 0;
        ThrowHint::thrown = false;
    }
    ~GameTest() override { engine::Pointer::Set(false, {}); }

    // Steps frames of `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 0.05f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        runtime.StepFrames(frames, dt);
    }

    engine::Text& MakeLabel(const std::string& name) {
        return scene.CreateObject(name).AddComponent<engine::Text>();
    }

    // A notice pop-up; Notice() then reads what it shows.
    PopUpController& MakePopUp() {
        engine::GameObject& panel = scene.CreateObject("PopUpPanel");
        engine::Text& text = MakeLabel("PopUpText");
        panel.SetActive(false);
        auto& popUp = scene.CreateObject("PopUpController").AddComponent<PopUpController>();
        popUp.popUpPanel = panel;
        popUp.popUpText = text;
        return popUp;
    }
    // The text of the notice that is open, or empty when none is.
    std::string Notice() const {
        auto* popUp = PopUpController::instance.get();
        if (!popUp || !popUp->popUpPanel || !popUp->popUpPanel->activeSelf()) return "";
        return popUp->popUpText->text();
    }
};

// A tower's fall as the towers announce it, for a test without towers: the scene's battle ends
// with `result`, then the fallen tower's signal is raised.
inline void EndBattle(engine::Scene& scene, BattleResult result) {
    ASSERT_TRUE(BattleState::Of(scene).End(result));
    if (result == BattleResult::Won)
        EnemyTowerController::onGameWin.Raise();
    else
        TowerController::onGameLose.Raise();
}

// The object called `name`; fails the test when there is not exactly one.
inline engine::GameObject* FindObject(engine::Scene& scene, std::string_view name) {
    engine::GameObject* found = nullptr;
    int count = 0;
    for (const auto& object : scene.objects()) {
        if (object->name() != name) continue;
        found = object.get();
        ++count;
    }
    EXPECT_EQ(count, 1) << "objects named " << name;
    return count == 1 ? found : nullptr;
}

}  // namespace game_test
