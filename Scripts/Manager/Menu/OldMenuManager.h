#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MenuUIManager;
namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// The arcade of the menu: it loads the two small games (or any scene by name)
// behind its loading panel, and the first time it opens it walks the player
// through five tutorial panels, remembered under "MenuTutorial" once the last
// has shown, or once the player leaves it by closing the arcade or picking a
// game as it asks. Each card's button moves the walk on by exactly one card.
class OldMenuManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> sceneLoadingPanel;  // editor
    engine::Ref<engine::Slider> loadingSlider;          // editor, on that panel
    engine::Ref<MenuUIManager> uiManager;               // editor, the menu's page strip
    engine::Ref<engine::GameObject> tutorialPanel1;     // editor, inactive at start
    engine::Ref<engine::GameObject> tutorialPanel2;     // editor, inactive at start
    engine::Ref<engine::GameObject> tutorialPanel3;     // editor, inactive at start
    engine::Ref<engine::GameObject> tutorialPanel4;     // editor, inactive at start
    engine::Ref<engine::GameObject> tutorialPanel5;     // editor, inactive at start

    // Bound to buttons: load "RunnerGame", "BoatGame" or the scene called `name`.
    void RunGameStart();
    void BoatGameStart();
    void GameSceneOpen(const std::string& name);
    // Shows the loading panel and fills its bar until the scene called
    // `arenaNumber` replaces this one.
    engine::Routine loadingScene(std::string arenaNumber);

    // Opens a closed panel or closes an open one, in 0.2 s.
    void TogglePanel(engine::GameObject& panel);

    // The buttons of tutorial panels 1 to 4.
    void TutorialPanel1Off();
    void TutorialPanel2Off();
    void TutorialPanel3Off();
    void TutorialPanel4Off();

  protected:
    void OnStart() override;
    void OnDisable() override;

  private:
    static constexpr int kLastCard = 5;

    void StartGame(std::string name);
    void Open(const engine::Ref<engine::GameObject>& panel);
    void Close(const engine::Ref<engine::GameObject>& panel);
    void ShowPage(int pageIndex);
    // Moves the walk from `card` to the next; false, doing nothing, when it is not at `card`.
    bool Advance(int card);
    // Saves the walk-through as done.
    void FinishWalkThrough();
    // The last panel: shows for three seconds, then the tutorial is saved as
    // done.
    engine::Routine TutorialPanel5();

    // The card of the walk-through on show, 1 to 5; 0 before it starts and once it is done.
    // Kept by the component, which closing the arcade does not destroy.
    int walkStep_ = 0;
};
