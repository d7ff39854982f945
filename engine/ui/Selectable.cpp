#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

Graphic* Selectable::target() const {
    return targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* graphic = target()) graphic->tint_ = Color::White();
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* graphic = target();
    if (!graphic) return;
    graphic->tint_ = !interactable_ ? disabledTint : pressed_ ? pressedTint : normalTint;
}

void Button::Press() {
    if (!interactable() || !isActiveAndEnabled()) return;
    // The handlers present now run in place: one added meanwhile waits in added_, and a removal
    // waits for the press to end, so a press copies nothing.
    ++pressing_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) handlers_[i]();
    if (--pressing_ > 0) return;
    if (clearAfterPress_) handlers_.clear();
    clearAfterPress_ = false;
    for (auto& handler : added_) handlers_.push_back(std::move(handler));
    added_.clear();
}

void Button::AddListener(std::function<void()> handler) {
    (pressing_ > 0 ? added_ : handlers_).push_back(std::move(handler));
}

void Button::RemoveAllListeners() {
    added_.clear();
    if (pressing_ > 0)
        clearAfterPress_ = true;
    else
        handlers_.clear();
}

float Slider::Constrain(float value) const {
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    if (std::isnan(value)) return low;
    if (wholeNumbers) value = std::round(value);
    return std::clamp(value, low, high);
}

void Slider::setValue(float value) {
    float previous = this->value();
    value_ = Constrain(value);
    UpdateVisuals();
    if (value_ == previous) return;
    // Handlers may add or remove handlers, so the ones present now run from a copy. The copy
    // reuses a spare buffer (a health bar changes on every hit); only a handler that sets the
    // value again finds the spare taken and copies into a new one.
    std::vector<std::function<void(float)>> handlers = std::exchange(spareHandlers_, {});
    handlers.assign(handlers_.begin(), handlers_.end());
    for (const auto& handler : handlers) handler(value_);
    handlers.clear();
    spareHandlers_ = std::move(handlers);
}

float Slider::normalizedValue() const {
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    return high > low ? (value() - low) / (high - low) : 0;
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::OnPointerDrag(Vec2 point) {
    RectTransform* track = fillRect ? fillRect.get() : handleRect.get();
    Rect area = track ? track->ParentRect() : UiRectOf(gameObject());
    if (!(area.width > 0)) return;
    float t = std::clamp((point.x - area.x) / area.width, 0.0f, 1.0f);
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    setValue(Lerp(low, high, t));
}

}  // namespace engine
