#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
}

// The screen manager. Around each throw of the hook it hides the throw controls, the start-throw
// button and the hook-upgrade panel, from the start of the throw to its release, so the dive and
// the catch coming up are in full view.
class UIManager : public engine::Component {
  public:
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::GameObject> throwStartingButton;  // editor
    engine::Ref<engine::GameObject> upgradeHookPanel;     // editor

    // A paid throw has started: the start-throw button, then the hook-upgrade panel, off.
    void StartingThrow();
    // The throw's catch has been released: the hook-upgrade panel, then the button, on.
    void EndingThrow();

  protected:
    void OnCreate() override;

  private:
    engine::Subscription throwStarting_;
    engine::Subscription throwEnding_;
};
