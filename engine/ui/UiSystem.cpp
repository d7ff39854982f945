#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Maps layout positions to drawn positions: the accumulated Transform scales of the ancestors,
// each about its own pivot.
struct Placement {
    Vec2 scale{1, 1};
    Vec2 offset{};

    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(Rect r) const {
        Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.x + r.width, r.y + r.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // This placement followed by a scale of `s` about the layout point `pivot`.
    Placement ScaledAbout(Vec2 pivot, Vec2 s) const {
        return {{scale.x * s.x, scale.y * s.y},
                Apply(Vec2{pivot.x * (1 - s.x), pivot.y * (1 - s.y)})};
    }
};

struct UiNode {
    GameObject& object;
    RectTransform* rectTransform;
    Rect drawRect;
    Vec2 drawnPivot;
    Vec2 scale;
};

// Visits the active objects of one canvas tree in draw order. A nested canvas is a tree of its
// own, drawn by its own sorting order.
template <typename Visit>
void Walk(GameObject& object, Rect parentRect, const Placement& parentPlacement, bool isCanvas,
          Visit& visit) {
    if (!object.activeSelf()) return;
    auto* rectTransform = object.GetComponent<RectTransform>();
    Rect layout = rectTransform && !isCanvas ? rectTransform->RectIn(parentRect) : parentRect;
    Vec2 pivot = rectTransform ? rectTransform->PivotPoint(layout) : layout.Center();
    Placement placement =
        isCanvas ? parentPlacement
                 : parentPlacement.ScaledAbout(pivot, object.transform().localScale().xy());
    visit(UiNode{object, rectTransform, placement.Apply(layout), parentPlacement.Apply(pivot),
                 placement.scale});
    for (Transform* child : object.transform().children()) {
        if (child->gameObject().GetComponent<Canvas>()) continue;
        Walk(child->gameObject(), layout, placement, false, visit);
    }
}

template <typename Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
    Walk(canvas.gameObject(), Canvas::ReferenceRect(), Placement{}, true, visit);
}

}  // namespace

UiSystem::UiSystem(Scene&) : wasHeld_(Pointer::held()) {}  // a hold from before does not press

std::vector<Canvas*> UiSystem::DrawOrder() const {
    std::vector<Canvas*> order;
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled()) order.push_back(canvas);
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return order;
}

GameObject* UiSystem::RaycastTop(Vec2 referencePoint) const {
    GameObject* top = nullptr;
    for (Canvas* canvas : DrawOrder()) {
        WalkCanvas(*canvas, [&](const UiNode& node) {
            if (!node.drawRect.Contains(referencePoint)) return;
            for (const Graphic* graphic : node.object.GetComponents<Graphic>())
                if (graphic->enabled() && graphic->raycastTarget) top = &node.object;
        });
    }
    return top;
}

Selectable* UiSystem::ControlAt(Vec2 referencePoint) const {
    GameObject* top = RaycastTop(referencePoint);
    for (Transform* t = top ? &top->transform() : nullptr; t; t = t->parent()) {
        for (Selectable* control : t->gameObject().GetComponents<Selectable>())
            if (control->isActiveAndEnabled()) return control;
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::Refresh() {
    for (Canvas* canvas : DrawOrder()) {
        WalkCanvas(*canvas, [](const UiNode& node) {
            // Before the children's rects are computed from what the group sets.
            for (auto* group : node.object.GetComponents<HorizontalLayoutGroup>())
                if (group->enabled()) group->Arrange();
            if (node.rectTransform) {
                Transform& transform = node.object.transform();
                transform.setPosition(
                    {node.drawnPivot.x, node.drawnPivot.y, transform.position().z});
            }
            for (Selectable* control : node.object.GetComponents<Selectable>()) {
                if (!control->enabled()) continue;
                if (auto* slider = dynamic_cast<Slider*>(control)) slider->UpdateVisuals();
                control->RefreshTint();
            }
        });
    }
}

void UiSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    Refresh();
    bool held = Pointer::held();
    Vec2 point = Canvas::ScreenToReference(Pointer::position());
    if (held && !wasHeld_) {
        Selectable* control = ControlAt(point);
        if (control && control->interactable()) {
            pressed_ = control;
            selected_ = control;
            control->SetPressed(true);
            control->OnPointerDown(point);
        }
    } else if (held) {
        Selectable* control = pressed_.get();
        if (control && control->interactable() && control->isActiveAndEnabled())
            control->OnPointerDrag(point);
    } else if (wasHeld_) {
        Selectable* control = pressed_.get();
        pressed_.Reset();
        if (control) {
            control->SetPressed(false);
            auto* button = dynamic_cast<Button*>(control);
            if (button && ControlAt(point) == control) button->Press();
        }
    }
    wasHeld_ = held;
}

std::vector<UiDrawItem> UiSystem::Collect() {
    Refresh();
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : DrawOrder()) {
        WalkCanvas(*canvas, [&](const UiNode& node) {
            for (const Graphic* graphic : node.object.GetComponents<Graphic>()) {
                if (!graphic->enabled()) continue;
                UiDrawItem item;
                item.object = &node.object;
                item.rect = node.drawRect;
                item.color = graphic->drawColor();
                if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                    item.kind = UiDrawItem::Kind::Image;
                    item.sprite = image->sprite;
                    item.fillAmount = std::isnan(image->fillAmount)
                                          ? 1
                                          : std::clamp(image->fillAmount, 0.0f, 1.0f);
                } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                    item.kind = UiDrawItem::Kind::Text;
                    item.runs = text->runs();
                    for (TextRun& run : item.runs)
                        run.color = MultiplyColors(run.color, graphic->tint());
                    item.fontSize = text->fontSize * std::abs(node.scale.y);
                    item.alignment = text->alignment;
                    item.bold = text->bold;
                } else {
                    continue;
                }
                items.push_back(std::move(item));
            }
        });
    }
    return items;
}

std::vector<UiDrawItem> CollectUi(Scene& scene) {
    UiSystem* ui = scene.FindService<UiSystem>();
    return ui ? ui->Collect() : std::vector<UiDrawItem>{};
}

}  // namespace engine
