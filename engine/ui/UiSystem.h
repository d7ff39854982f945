#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Canvas;
class LayoutGroup;
class Image;
class Slider;

// One UI graphic to draw, in reference pixels (Canvas::ReferenceToScreen maps it to the screen).
// Sliders draw through the Images they are built from.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;    // with the Transform scale applied about the pivot
    Color color;  // colour times the state tint
    // Images
    SpritePtr sprite;      // null: a plain rectangle of the colour
    float fillAmount = 1;  // fraction drawn from the left edge, in [0, 1]
    // Texts
    std::vector<TextRun> runs;  // colours already tinted
    float fontSize = 0;         // the label's own, in reference pixels
    float scale = 1;            // of the label's Transform: drawn at fontSize x scale
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    bool wrap = false;  // break lines to fit the rect's width
};

// What drew a UiDrawItem, for checks that name it: its object's name and, for a text, the box its
// text must stay inside: its rect, within the picture its parent draws when the rect's centre
// lies on that picture.
struct UiDrawSource {
    std::string name;
    Rect box;
};

// Routes the pointer to UI controls, once per frame in the Input phase. Canvases come in order of
// sortingOrder, then creation; within a canvas, parents draw before their children and earlier
// siblings before later ones, so the last raycast target under the pointer in that order is the
// topmost. Only active objects and enabled graphics take part. A pointer press goes to the
// Selectable owning the topmost raycast target (the target's object or its nearest ancestor with
// an active Selectable); when that control is not interactable, or there is none, the press
// does nothing (the target still blocks what lies behind it). Releasing the pointer over the
// control that took the press presses it, when it is a Button; a press that moves far enough
// from a button inside a control that takes drags from buttons goes over to that control. The
// control that took the last press holds the selection; a press on nothing leaves the selection
// as it was.
// Before routing it brings layouts, Transform positions, slider visuals and state tints up to
// date (Refresh), unless the draw at the end of the last frame did so already for the same screen.
// The walks over a canvas keep what they find (its objects in walk order and the components the
// UI reads) until an object tree changes shape (Scene::treeVersion); positions, sizes, texts and
// enabled states are read anew on every walk.
class UiSystem : public SceneService {
  public:
    explicit UiSystem(Scene& scene);

    void OnPhase(FramePhase phase) override;

    // The control that holds the selection; null once it is destroyed.
    Selectable* selected() const { return selected_.get(); }
    void setSelected(Selectable* control) { selected_ = control; }

    // Whether the pointer's current press began on a raycast target (a control, or a panel that
    // blocks the pointer), so that the world behind the UI ignores it; false while it is up.
    bool pressTakenByUi() const { return pressTakenByUi_; }

    // The object of the topmost raycast target at a point in reference pixels, or null.
    GameObject* RaycastTop(Vec2 referencePoint) const;
    // The Selectable a press at that point would go to, or null.
    Selectable* ControlAt(Vec2 referencePoint) const;
    // The nearest ancestor of `control`, a button, that takes drags from buttons; or null.
    Selectable* DraggerAbove(const Selectable& control) const;

    void Refresh();
    // Refreshes, then lists what to draw, back to front, in `items` (whose storage is reused, so
    // a backend that keeps one list allocates nothing once its labels stop growing).
    // With `sources`, also lists what drew each item, at the same index.
    void Collect(std::vector<UiDrawItem>& items, std::vector<UiDrawSource>* sources = nullptr);

  private:
    friend class Canvas;
    // The components of a UI object that the walks read, each cast once.
    struct Part {
        Graphic* graphic = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Selectable* control = nullptr;
        Slider* slider = nullptr;
        LayoutGroup* group = nullptr;
    };
    // An object of a canvas's walk, in walk order.
    struct Node {
        GameObject* object;
        RectTransform* rectTransform;
        int parent;                      // index of its parent's node in the walk; -1: the canvas
        std::size_t firstPart, endPart;  // its parts in parts_, in component order
    };
    struct Walk {
        const Canvas* canvas;
        std::size_t firstNode, endNode;  // in nodes_
    };

    // Called by a canvas when it is created; forgets the canvases destroyed since the last one.
    void AddCanvas(Canvas& canvas);
    // The active canvases in drawing order, in a buffer reused from call to call.
    const std::vector<Canvas*>& DrawOrder() const;
    // The walk over `canvas`'s tree, found anew when a tree changed shape since it was kept.
    const Walk& WalkOf(Canvas& canvas) const;
    // Calls visit(node, parts) for every object of the walk, as WalkCanvas would visit them,
    // with `parts` the range of its parts.
    template <typename Visit>
    void ForEachNode(Canvas& canvas, Visit&& visit) const;
    // The box of the text drawn over `drawRect` by node `index` of the walk starting at
    // `firstNode` (see UiDrawSource), while ForEachNode's layouts of that walk stand.
    Rect TextBox(std::size_t firstNode, std::size_t index, Rect drawRect) const;

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;  // creation order; destroyed ones read null
    Ref<Selectable> pressed_;
    Vec2 pressStart_;  // where the press that pressed_ holds began
    Ref<Selectable> selected_;
    bool wasHeld_;
    bool pressTakenByUi_ = false;
    bool refreshedByDraw_ = false;  // Collect ran since the last Input phase
    Vec2 drawnScreen_;              // the screen size it ran for
    mutable std::vector<Canvas*> drawOrder_;
    // The walks kept, for the trees as they were at walkVersion_.
    mutable std::uint64_t walkVersion_ = ~std::uint64_t{0};
    mutable std::vector<Walk> walks_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<Part> parts_;
    mutable std::vector<std::pair<const Transform*, int>> walkStack_;  // ancestors, while finding
    mutable std::vector<Rect> layouts_;                                // a walk's, by node
    mutable std::vector<UiPlacement> placements_;
};

// The scene's UI draw list, back to front, in `items` (empty without a canvas).
void CollectUi(Scene& scene, std::vector<UiDrawItem>& items,
               std::vector<UiDrawSource>* sources = nullptr);

}  // namespace engine
