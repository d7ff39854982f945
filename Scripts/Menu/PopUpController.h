#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

// The notice pop-up: one panel with one line of text that pops open, stands for a moment and
// closes by itself. Every refusal of the game is shown through it.
class PopUpController : public engine::Component {
  public:
    static inline engine::Ref<PopUpController> instance;

    // The notice panel, inactive while no notice shows, and its label (editor).
    engine::Ref<engine::GameObject> popUpPanel;
    engine::Ref<engine::Text> popUpText;
    engine::Ref<engine::AudioSource> noticeSound;  // editor: heard as a notice opens

    // Shows `text`, or, when a notice is showing or opening, closes that one and drops `text`.
    void OpenPopUp(const std::string& text);
    // True while a notice is opening, standing or closing.
    bool IsShowing() const;
    // Waits `delay` seconds, then closes the notice if it is still open.
    engine::Routine ClosePanelAfterDelay(float delay);

  protected:
    void OnCreate() override;

  private:
    void ClosePanel();

    engine::RoutineId closeAfterDelay_ = 0;  // the pending ClosePanelAfterDelay, if any
};

// Opens `text` on the scene's notice pop-up; a scene without one writes it to the debug log.
void ShowNotice(const std::string& text);
