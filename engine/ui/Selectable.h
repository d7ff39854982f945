#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A control the pointer can press. It takes the press when one of its raycast targets (a Graphic
// on its object or below it, without a nearer Selectable) is topmost under the pointer. Its state
// shows as a tint on its target Graphic: normal, pressed while it holds the press, or disabled.
class Selectable : public Component {
  public:
    // Reference pixels a press must move before a dragging ancestor takes it from a button.
    static constexpr float kDragThreshold = 30;

    // Tinted by the state; null means the Graphic on this object.
    Ref<Graphic> targetGraphic;
    Color normalTint = Color::White();
    Color pressedTint{0.784f, 0.784f, 0.784f, 1};
    Color disabledTint{0.784f, 0.784f, 0.784f, 0.5f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Whether it holds the pointer press now.
    bool isPressed() const { return pressed_; }
    // The Graphic the state tint goes on.
    Graphic* target() const;

  protected:
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    // Pointer steps from the UiSystem while this control holds the press, in reference pixels.
    virtual void OnPointerDown(Vec2 /*point*/) {}
    virtual void OnPointerDrag(Vec2 /*point*/) {}
    // The pointer let go of the press this control held (wherever it is now).
    virtual void OnPointerUp(Vec2 /*point*/) {}
    // A control that drags (a swipe area) takes over a press from a button inside it once the
    // pointer has moved kDragThreshold away: the button then is not pressed.
    virtual bool TakesDragsFromButtons() const { return false; }

  private:
    friend class UiSystem;
    void SetPressed(bool pressed);
    void RefreshTint();

    bool interactable_ = true;
    bool pressed_ = false;
};

// A control that runs its press handlers, in the order they were added, when a press is released
// over it (or on Press()).
class Button : public Selectable {
  public:
    void AddListener(std::function<void()> handler);
    void RemoveAllListeners();
    // Runs the handlers when the button is interactable, active and enabled; otherwise nothing.
    // A handler added during a press first runs on the next one; handlers removed during a press
    // still run in it.
    void Press();

  private:
    std::vector<std::function<void()>> handlers_;
    std::vector<std::function<void()>> added_;  // during a press
    int pressing_ = 0;                           // presses under way (a handler may press again)
    bool clearAfterPress_ = false;
};

// A value between minValue and maxValue (either order), shown by fillRect (stretched from the
// left: anchorMin.x = 0, anchorMax.x = the normalised value) and handleRect (both anchors at the
// normalised value). Dragging the pointer while it holds the press sets the value from the
// pointer's x across the fill's (or handle's) parent rect, or its own rect without either.
class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    // Always inside the current range (rounded when wholeNumbers), even after the range changed.
    float value() const { return Constrain(value_); }
    // Clamps (a NaN becomes the lower end), updates the visuals and, when the value changed, runs
    // the change handlers in the order they were added.
    void setValue(float value);
    // 0 at the lower end, 1 at the upper; 0 for an empty range.
    float normalizedValue() const;
    void AddListener(std::function<void(float)> handler) {
        handlers_.push_back(std::move(handler));
        spareHandlers_.reserve(handlers_.size());  // so the first change allocates nothing
    }
    void RemoveAllListeners() { handlers_.clear(); }
    // Moves fillRect and handleRect to the value; the UiSystem also does it every frame.
    void UpdateVisuals();

  protected:
    void OnPointerDown(Vec2 point) override { OnPointerDrag(point); }
    void OnPointerDrag(Vec2 point) override;

  private:
    float Constrain(float value) const;

    float value_ = 0;
    std::vector<std::function<void(float)>> handlers_;
    std::vector<std::function<void(float)>> spareHandlers_;  // setValue's copy, kept for reuse
};

}  // namespace engine
