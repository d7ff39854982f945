#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The first run's tutorial: four panels one after another. The player dismisses the first three
// with their buttons; the third press saves "Tutorial" (from then on Play checks the energy) and
// the fourth panel shows by itself for five seconds. Later runs show no panel.
class TutorialManager : public engine::Component {
  public:
    static inline engine::Ref<TutorialManager> instance;

    engine::Ref<engine::GameObject> tutorialPanel1;  // editor
    engine::Ref<engine::GameObject> tutorialPanel2;  // editor
    engine::Ref<engine::GameObject> tutorialPanel3;  // editor
    engine::Ref<engine::GameObject> tutorialPanel4;  // editor
    bool finishTutorial = false;

    // The dismiss buttons of panels 1, 2 and 3.
    void TutorailPanel2();
    void TutorailPanel3();
    void TutorailPanel4();
    bool GetTutorialState() const { return finishTutorial; }
    // The player left for a battle with a lesson still open: the tutorial counts as done (saved
    // as the third press saves it) and the open card closes; the card pointing at PLAY is not
    // needed any more. Does nothing once the tutorial is done.
    void FinishEarly();

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void OpenPanel(const engine::Ref<engine::GameObject>& panel);
    void ClosePanel(const engine::Ref<engine::GameObject>& panel);
    engine::Routine TutorialPanel4();
};
