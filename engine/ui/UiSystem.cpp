/*
 * Keeps a scene's canvases laid out, routes the pointer to their controls and lists what to draw.
 * Refresh, RaycastTop and Collect all go through DrawOrder and ForEachNode, which places the nodes
 * WalkOf has cached, parents before children. OnPhase refreshes the UI and then handles the press,
 * drag or release, while Collect refreshes it and fills the draw items. The walks are rebuilt only
 * when the scene's tree version changes, but rects are computed anew on each pass. The order,
 * layout and placement buffers are shared members, so passes must not be nested.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

// A hold from before does not press.
UiSystem::UiSystem(Scene& scene) : scene_(scene), wasHeld_(Pointer::held()) {}

// Returns a member that the next call refills, so code looping over the result must not reach
// DrawOrder again. The last canvas in the list is the topmost one.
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

// Finds the canvas's cached walk or records a new one. All walks share nodes_ and parts_, each
// owning the range from firstNode up to endNode, so a new tree version has to discard them all
// together. Do not keep the returned reference across a later call, which may clear the walks.
const UiSystem::Walk& UiSystem::WalkOf(Canvas& canvas) const {
    if (walkVersion_ != scene_.treeVersion()) {
        walkVersion_ = scene_.treeVersion();
        walks_.clear();
        nodes_.clear();
        parts_.clear();
    }
    for (const Walk& walk : walks_)
        if (walk.canvas == &canvas) return walk;
    Walk walk{&canvas, nodes_.size(), 0};
    walkStack_.clear();
    WalkCanvas(canvas, [&](const UiNode& node) {
        // The walk goes parents first, so the parent is the nearest ancestor still listed.
        const Transform* parent = node.object.transform().parent();
        while (!walkStack_.empty() && walkStack_.back().first != parent) walkStack_.pop_back();
        // Counted from the walk's own start, because layouts_ and placements_ begin at 0 for each
        // canvas. With firstNode 5, the node stored at nodes_[7] has index 2.
        const int index = static_cast<int>(nodes_.size() - walk.firstNode);
        // -1 marks a node without a listed parent; ForEachNode places such a node as the canvas.
        const int parentIndex = walkStack_.empty() ? -1 : walkStack_.back().second;
        walkStack_.emplace_back(&node.object.transform(), index);
        const std::size_t firstPart = parts_.size();
        for (const auto& component : node.object.components()) {
            Part part;
            // A failed cast gives null, and casting null gives null again, so the narrower
            // pointers below need no checks of their own.
            part.graphic = dynamic_cast<Graphic*>(component.get());
            part.image = dynamic_cast<Image*>(part.graphic);
            part.text = dynamic_cast<Text*>(part.graphic);
            part.control = dynamic_cast<Selectable*>(component.get());
            part.slider = dynamic_cast<Slider*>(part.control);
            part.group = dynamic_cast<LayoutGroup*>(component.get());
            // Components of no interest to the UI are dropped. The node is stored even if no part
            // remains, since its children are placed from its rect.
            if (part.graphic || part.control || part.group) parts_.push_back(part);
        }
        nodes_.push_back({&node.object, node.rectTransform, parentIndex, firstPart, parts_.size()});
    });
    walk.endNode = nodes_.size();
    walks_.push_back(walk);
    // Room for the largest walk there can be now, so laying one out grows nothing.
    layouts_.reserve(nodes_.size());
    placements_.reserve(nodes_.size());
    return walks_.back();
}

// Computes each node's rect just before visiting it, from its parent's entry in layouts_ and
// placements_. A visitor may therefore change the children of the node it is given, and the same
// pass picks that up. A visitor must not start another ForEachNode, which would overwrite both
// buffers.
template <typename Visit>
void UiSystem::ForEachNode(Canvas& canvas, Visit&& visit) const {
    const Walk& walk = WalkOf(canvas);
    const std::size_t count = walk.endNode - walk.firstNode;
    layouts_.resize(count);
    placements_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Node& node = nodes_[walk.firstNode + i];
        const bool isCanvas = node.parent < 0;
        // For the canvas, -1 turns into a huge index here; the isCanvas tests below keep it from
        // being used.
        const auto parent = static_cast<std::size_t>(node.parent);
        const UiNode placed = PlaceUiNode(
            *node.object, node.rectTransform, isCanvas ? Canvas::ReferenceRect() : layouts_[parent],
            isCanvas ? UiPlacement{} : placements_[parent], isCanvas, layouts_[i], placements_[i]);
        visit(placed,
              std::span<const Part>(parts_.data() + node.firstPart, node.endPart - node.firstPart));
    }
}

// Later nodes and canvases lie over earlier ones, so every hit replaces the one before and the
// last one stands. That is why the search does not stop at the first hit.
GameObject* UiSystem::RaycastTop(Vec2 referencePoint) const {
    GameObject* top = nullptr;
    for (Canvas* canvas : DrawOrder()) {
        ForEachNode(*canvas, [&](const UiNode& node, std::span<const Part> parts) {
            if (!node.drawRect.Contains(referencePoint)) return;
            for (const Part& part : parts)
                if (part.graphic && part.graphic->enabled() && part.graphic->raycastTarget)
                    top = &node.object;
        });
    }
    return top;
}

// Climbs from the topmost raycast target to the nearest active and enabled control. One that is
// not interactable is returned too, so it shields the controls above it in the tree; OnPhase then
// refuses the press.
Selectable* UiSystem::ControlAt(Vec2 referencePoint) const {
    GameObject* top = RaycastTop(referencePoint);
    for (Transform* t = top ? &top->transform() : nullptr; t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* control = dynamic_cast<Selectable*>(component.get());
            if (control && control->isActiveAndEnabled()) return control;
        }
        // Tested after the components, so a control on the canvas object itself is still found.
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Only a Button gives up its press, so a Slider inside a swipe area keeps its drag. The search
// starts at the parent and, unlike ControlAt, passes over controls that are not interactable.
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
    // Appending keeps the creation order that DrawOrder relies on for canvases with equal sorting
    // order.
    canvases_.emplace_back(canvas);
}

void UiSystem::Refresh() {
    for (Canvas* canvas : DrawOrder()) {
        ForEachNode(*canvas, [](const UiNode& node, std::span<const Part> parts) {
            // Before the children's rects are computed from what the group sets.
            for (const Part& part : parts)
                if (part.group && part.group->enabled()) part.group->ArrangeIn(node.layout);
            if (node.rectTransform) {
                // Mostly it stands where its rect puts it already, and converting that position
                // into its parent's space again would give back the local position it has.
                Transform& transform = node.object.transform();
                const Vec3 at = transform.position();
                // The layout has no say in depth, so the object keeps its own z.
                const Vec3 wanted{node.drawnPivot.x, node.drawnPivot.y, at.z};
                if (wanted != at) transform.setPosition(wanted);
            }
            for (const Part& part : parts) {
                if (!part.control || !part.control->enabled()) continue;
                // A slider's range and a control's tints are public fields that can change without
                // a setter call, so both are applied again on each refresh. A fill or handle below
                // the slider is placed later in this same pass and shows the new value at once.
                if (part.slider) part.slider->UpdateVisuals();
                part.control->RefreshTint();
            }
        });
    }
}

// Compares the pointer's state with the last frame's: newly held starts a press, still held drags,
// newly released ends it. pressed_ keeps the control between frames, so a drag goes on reaching it
// after the pointer has left its rect.
void UiSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Nothing but a new screen size (through the text metrics) changes the UI between a draw and
    // the next frame, so what the draw refreshed still stands.
    Vec2 screen{Screen::width(), Screen::height()};
    if (!refreshedByDraw_ || screen != drawnScreen_) Refresh();
    // One draw spares only one refresh; without another draw in between, the next Input phase
    // refreshes again.
    refreshedByDraw_ = false;
    bool held = Pointer::held();
    Vec2 point = Canvas::ScreenToReference(Pointer::position());
    if (held && !wasHeld_) {
        // Any raycast target takes the press, even a plain picture with no control on it or above
        // it.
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
        // The distance is a straight line from where the press began: a move of 18 across and 24
        // up is exactly 30 and already counts.
        if (control && (point - pressStart_).Length() >= Selectable::kDragThreshold)
            if (Selectable* dragger = DraggerAbove(*control)) {
                // The button gets neither OnPointerUp nor Press, so its handlers do not run for a
                // press that became a drag.
                control->SetPressed(false);
                pressed_ = dragger;
                selected_ = dragger;
                dragger->SetPressed(true);
                // The dragger starts from the original press point, and the drag step below then
                // brings it to the current one, so the distance already covered is not lost.
                dragger->OnPointerDown(pressStart_);
                control = dragger;
            }
        // Checked on every step, since the control may have been disabled while the pointer was
        // held.
        if (control && control->interactable() && control->isActiveAndEnabled())
            control->OnPointerDrag(point);
    } else if (wasHeld_) {
        pressTakenByUi_ = false;
        Selectable* control = pressed_.get();
        // Cleared before OnPointerUp and the button's handlers run, so that code already finds no
        // press under way.
        pressed_.Reset();
        if (control) {
            control->SetPressed(false);
            control->OnPointerUp(point);
            auto* button = dynamic_cast<Button*>(control);
            // Releasing elsewhere, or where another control now covers the button, does not press
            // it.
            if (button && ControlAt(point) == control) button->Press();
        }
    }
    wasHeld_ = held;
}

// Overwrites the items of the last call in place to reuse their storage, appending only when there
// are more than before. The refresh comes first, so that the items show current layout and tints.
void UiSystem::Collect(std::vector<UiDrawItem>& items, std::vector<UiDrawSource>* sources) {
    Refresh();
    if (sources) sources->clear();
    refreshedByDraw_ = true;
    drawnScreen_ = {Screen::width(), Screen::height()};
    std::size_t count = 0;  // items[count] is the next one to overwrite
    for (Canvas* canvas : DrawOrder()) {
        // Copied as a number, so nothing here holds on to the walk itself.
        const std::size_t firstNode = WalkOf(*canvas).firstNode;
        std::size_t index = 0;  // of the node visited, in the walk
        ForEachNode(*canvas, [&](const UiNode& node, std::span<const Part> parts) {
            // Counts nodes that draw nothing as well, which keeps it in step with layouts_ and the
            // nodes' parent indexes.
            const std::size_t nodeIndex = index++;
            for (const Part& part : parts) {
                if (!part.graphic || !part.graphic->enabled()) continue;
                const Graphic& graphic = *part.graphic;
                const Image* image = part.image;
                const Text* text = image ? nullptr : part.text;
                // A Graphic that is neither Image nor Text draws nothing here, though RaycastTop
                // can still hit it.
                if (!image && !text) continue;
                if (count == items.size()) items.emplace_back();
                UiDrawItem& item = items[count++];
                item.rect = node.drawRect;
                item.color = graphic.drawColor();
                if (image) {
                    item.kind = UiDrawItem::Kind::Image;
                    item.sprite = image->sprite;
                    // NaN needs its own case because std::clamp would hand it back unchanged; it
                    // counts as completely filled. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
                    item.fillAmount = std::isnan(image->fillAmount)
                                          ? 1
                                          : std::clamp(image->fillAmount, 0.0f, 1.0f);
                    // The item may have held a text last time, so the fields an image does not use
                    // are reset, as the text branch does for its own unused ones.
                    item.runs.clear();
                    item.fontSize = 0;
                    item.scale = 1;
                    item.alignment = Alignment::UpperLeft;
                    item.bold = false;
                    item.wrap = false;
                } else {
                    item.kind = UiDrawItem::Kind::Text;
                    item.sprite = nullptr;
                    item.fillAmount = 1;
                    // Copied into the strings already there, so a text that changes
                    // allocates only when it outgrows them.
                    const std::vector<TextRun>& runs = text->runs();
                    item.runs.resize(runs.size());
                    for (std::size_t i = 0; i < runs.size(); ++i) {
                        item.runs[i].text.assign(runs[i].text);
                        // The runs are parsed with the untinted colour, so the tint is applied
                        // here and a pressed or disabled state causes no new parse.
                        item.runs[i].color = MultiplyColors(runs[i].color, graphic.tint());
                    }
                    item.fontSize = text->fontSize;
                    // The sign is dropped, so a vertical scale of -2 gives the same text size as
                    // 2.
                    item.scale = std::abs(node.scale.y);
                    item.alignment = text->alignment;
                    item.bold = text->bold;
                    item.wrap = text->wrap;
                }
                // Pushed once per item, so sources and items match index for index.
                if (sources)
                    sources->push_back({node.object.name(),
                                        text ? TextBox(firstNode, nodeIndex, node.drawRect)
                                             : node.drawRect});
            }
        });
    }
    // Drops the items left over from a call that drew more.
    items.resize(count);
}

// Narrows a text's box to the part lying on its parent's picture. It reads the parent's entries in
// layouts_ and placements_, so it must be called during the ForEachNode pass over the same canvas,
// with firstNode and index from that walk.
Rect UiSystem::TextBox(std::size_t firstNode, std::size_t index, Rect drawRect) const {
    const int parent = nodes_[firstNode + index].parent;
    if (parent < 0) return drawRect;
    const auto at = static_cast<std::size_t>(parent);
    const Node& parentNode = nodes_[firstNode + at];
    // A disabled or fully transparent Image does not count as a picture, and the text then keeps
    // its whole box.
    bool drawsPicture = false;
    for (std::size_t p = parentNode.firstPart; p < parentNode.endPart; ++p)
        if (const Image* image = parts_[p].image)
            drawsPicture = drawsPicture || (image->enabled() && image->drawColor().a > 0);
    if (!drawsPicture) return drawRect;
    const Rect picture = placements_[at].Apply(layouts_[at]);
    // A caption set beside its parent's picture (under a bar, say) is not on it.
    if (!picture.Contains(drawRect.Center())) return drawRect;
    // A text from x 80 to 260 on a picture from 100 to 300 gives 100 to 260, a width of 160. The
    // centre lies in both boxes, so they overlap and the size does not turn negative.
    const float left = std::max(drawRect.x, picture.x), bottom = std::max(drawRect.y, picture.y);
    const float right = std::min(drawRect.x + drawRect.width, picture.x + picture.width);
    const float top = std::min(drawRect.y + drawRect.height, picture.y + picture.height);
    return {left, bottom, right - left, top - bottom};
}

// Without a UiSystem both lists are emptied, so the caller does not draw the items of an earlier
// call again.
void CollectUi(Scene& scene, std::vector<UiDrawItem>& items, std::vector<UiDrawSource>* sources) {
    if (UiSystem* ui = scene.FindService<UiSystem>()) {
        ui->Collect(items, sources);
    } else {
        items.clear();
        if (sources) sources->clear();
    }
}

}  // namespace engine
