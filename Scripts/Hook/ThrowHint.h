#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A newcomer's hint for the first throw: what the round button does before it, how to steer
// during it. Once a throw has come back up it is not shown again while the program runs.
class ThrowHint : public engine::Component {
  public:
    engine::Ref<engine::GameObject> hintPanel;  // editor
    engine::Ref<engine::Text> hintText;         // editor
    std::string throwHint;                      // editor, shown before the first throw
    std::string steerHint;                      // editor, shown during it
    // Where the panel moves while the player steers (anchored position, reference pixels): off
    // the water the hook goes through, into the room the sliding controls leave.
    engine::Vec2 steerPosition{};  // editor
    float moveSeconds = 0.25f;

    // Whether a throw has come back up since the program started; survives scene reloads.
    static inline bool thrown = false;

  protected:
    void OnCreate() override;

  private:
    void Show(const std::string& text);
    void Hide();

    engine::Subscription throwStarting_;
    engine::Subscription throwEnding_;
};
