#pragma once

#include <vector>

#include "Scripts/Hook/HookedHero.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"

class HookManager;
namespace engine {
class Camera;
class Collider;
class Text;
class Transform;
}  // namespace engine

// The thrown hook and the camera's dive: a paid throw takes the camera (and the hook with it) down
// to the hook's depth, then up again while the hook follows the finger and catches the tokens it
// touches; back at the top the catch is credited and returned to the field.
class Hook : public engine::Component {
  public:
    // Where a throw stands. Ready is at rest, before the first throw and after each release.
    enum class ThrowState { Ready, Diving, Rising, Returning };

    engine::Ref<engine::Transform> hookedTransform;  // where a caught token sits (editor)
    engine::Ref<HookManager> hookManager;            // editor
    engine::Ref<engine::Camera> mainCamera;          // set once the camera is usable
    engine::Ref<engine::Collider> coll;              // the hook's own trigger collider
    int length = 0;                                  // the dive's target height, -(L + 20)
    int strength = 0;                                // the capacity of the current throw
    int heroCount = 0;                               // tokens caught in the current throw
    bool canMove = true;                             // whether the hook follows the finger
    // The current throw's catch, in catch order; kept until the next throw starts.
    std::vector<engine::Ref<HookedHero>> hookedHero;
    engine::Tween cameraTween;

    // Raised as the last step of a paid throw start.
    static inline engine::Signal<> onThrowStarting;
    // Raised as the last step of the release, while hookedHero still holds the catch.
    static inline engine::Signal<> onThrowEnding;
    // Throws started since the last win or loss; survives scene reloads.
    static inline int throwCount = 0;

    engine::Ref<engine::Text> throwPriceText;

    // The token price of the next throw: 10 for each throw since the last win or loss.
    static int NextThrowPrice();

    // Starts a throw when its price can be paid.
    void StartThrow();
    // Ends the throw under way: the camera returns and the catch is released.
    void StopThrow();
    void ResetThrowCount() { throwCount = 0; }
    // The throw tokens the listed catch is worth.
    int CatchValue() const;

    void OnTriggerBegin(engine::Collider& other) override;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    // Waits until the main camera can convert the pointer, then takes the hook into use.
    engine::Routine StartUp();
    bool CameraReady() const;
    // Enters `state` and sets what follows from it: whether the hook catches and steers.
    void Enter(ThrowState state);
    void StartRise(float t);
    void Release();
    void UpdatePriceText();

    ThrowState state_ = ThrowState::Ready;
    engine::Subscription gameLose_;
    engine::Subscription gameWin_;
};
