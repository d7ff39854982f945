#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

UiSystem::UiSystem(Scene&) : wasHeld_(Pointer::held()) {}  // a hold from before does not press

const std::vector<Canvas*>& UiSystem::DrawOrder() const {
    std::vector<Canvas*>& order = drawOrder_;
    order.clear();
    for (const Ref<Canvas>& canvas : canvases_)
        if (canvas && canvas->isActiveAndEnabled()) order.push_back(canvas.get());
    // By sorting order, ties in creation order: an insertion sort, stable and without the
    // buffer std::stable_sort allocates, for the handful of canvases a scene has.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && order[j - 1]->sortingOrder > order[j]->sortingOrder; --j)
            std::swap(order[j - 1], order[j]);
    return order;
}

GameObject* UiSystem::RaycastTop(Vec2 referencePoint) const {
    GameObject* top = nullptr;
    for (Canvas* canvas : DrawOrder()) {
        WalkCanvas(*canvas, [&](const UiNode& node) {
            if (!node.drawRect.Contains(referencePoint)) return;
            node.object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
                if (graphic.enabled() && graphic.raycastTarget) top = &node.object;
            });
        });
    }
    return top;
}

Selectable* UiSystem::ControlAt(Vec2 referencePoint) const {
    GameObject* top = RaycastTop(referencePoint);
    for (Transform* t = top ? &top->transform() : nullptr; t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* control = dynamic_cast<Selectable*>(component.get());
            if (control && control->isActiveAndEnabled()) return control;
        }
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* UiSystem::DraggerAbove(const Selectable& control) const {
    if (!dynamic_cast<const Button*>(&control)) return nullptr;
    for (Transform* t = control.transform().parent(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* dragger = dynamic_cast<Selectable*>(component.get());
            if (dragger && dragger->TakesDragsFromButtons() && dragger->isActiveAndEnabled() &&
                dragger->interactable())
                return dragger;
        }
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });  // destroyed ones
    canvases_.emplace_back(canvas);
}

void UiSystem::Refresh() {
    for (Canvas* canvas : DrawOrder()) {
        WalkCanvas(*canvas, [](const UiNode& node) {
            // Before the children's rects are computed from what the group sets.
            ArrangeGroupsOf(node.object);
            if (node.rectTransform) {
                Transform& transform = node.object.transform();
                transform.setPosition(
                    {node.drawnPivot.x, node.drawnPivot.y, transform.position().z});
            }
            node.object.ForEachComponent<Selectable>([](Selectable& control) {
                if (!control.enabled()) return;
                if (auto* slider = dynamic_cast<Slider*>(&control)) slider->UpdateVisuals();
                control.RefreshTint();
            });
        });
    }
}

void UiSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Nothing but a new screen size (through the text metrics) changes the UI between a draw and
    // the next frame, so what the draw refreshed still stands.
    Vec2 screen{Screen::width(), Screen::height()};
    if (!refreshedByDraw_ || screen != drawnScreen_) Refresh();
    refreshedByDraw_ = false;
    bool held = Pointer::held();
    Vec2 point = Canvas::ScreenToReference(Pointer::position());
    if (held && !wasHeld_) {
        pressTakenByUi_ = RaycastTop(point) != nullptr;
        Selectable* control = ControlAt(point);
        if (control && control->interactable()) {
            pressed_ = control;
            selected_ = control;
            control->SetPressed(true);
            control->OnPointerDown(point);
            pressStart_ = point;
        }
    } else if (held) {
        Selectable* control = pressed_.get();
        if (control && (point - pressStart_).Length() >= Selectable::kDragThreshold)
            if (Selectable* dragger = DraggerAbove(*control)) {
                control->SetPressed(false);
                pressed_ = dragger;
                selected_ = dragger;
                dragger->SetPressed(true);
                dragger->OnPointerDown(pressStart_);
                control = dragger;
            }
        if (control && control->interactable() && control->isActiveAndEnabled())
            control->OnPointerDrag(point);
    } else if (wasHeld_) {
        pressTakenByUi_ = false;
        Selectable* control = pressed_.get();
        pressed_.Reset();
        if (control) {
            control->SetPressed(false);
            control->OnPointerUp(point);
            auto* button = dynamic_cast<Button*>(control);
            if (button && ControlAt(point) == control) button->Press();
        }
    }
    wasHeld_ = held;
}

void UiSystem::Collect(std::vector<UiDrawItem>& items) {
    Refresh();
    refreshedByDraw_ = true;
    drawnScreen_ = {Screen::width(), Screen::height()};
    std::size_t count = 0;  // items[count] is the next one to overwrite
    for (Canvas* canvas : DrawOrder()) {
        WalkCanvas(*canvas, [&](const UiNode& node) {
            node.object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
                if (!graphic.enabled()) return;
                const auto* image = dynamic_cast<const Image*>(&graphic);
                const auto* text = image ? nullptr : dynamic_cast<const Text*>(&graphic);
                if (!image && !text) return;
                if (count == items.size()) items.emplace_back();
                UiDrawItem& item = items[count++];
                item.rect = node.drawRect;
                item.color = graphic.drawColor();
                if (image) {
                    item.kind = UiDrawItem::Kind::Image;
                    item.sprite = image->sprite;
                    item.fillAmount = std::isnan(image->fillAmount)
                                          ? 1
                                          : std::clamp(image->fillAmount, 0.0f, 1.0f);
                    item.runs.clear();
                    item.fontSize = 0;
                    item.alignment = Alignment::UpperLeft;
                    item.bold = false;
                } else {
                    item.kind = UiDrawItem::Kind::Text;
                    item.sprite = nullptr;
                    item.fillAmount = 1;
                    item.runs = text->runs();  // copied into the strings already there
                    for (TextRun& run : item.runs)
                        run.color = MultiplyColors(run.color, graphic.tint());
                    item.fontSize = text->fontSize * std::abs(node.scale.y);
                    item.alignment = text->alignment;
                    item.bold = text->bold;
                }
            });
        });
    }
    items.resize(count);
}

void CollectUi(Scene& scene, std::vector<UiDrawItem>& items) {
    if (UiSystem* ui = scene.FindService<UiSystem>())
        ui->Collect(items);
    else
        items.clear();
}

}  // namespace engine
