#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"

namespace engine {

class GameObject;
class RectTransform;
class Text;

// The size a layout group gives this object; a negative value leaves that axis to the defaults.
class LayoutElement : public Component {
  public:
    float preferredWidth = -1;
    float preferredHeight = -1;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// A component that places its direct children; the UiSystem applies the enabled ones in the Input
// phase, parents before children, and LayoutRebuild does it on demand.
class LayoutGroup : public Component {
  public:
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childForceExpandWidth = false;

    // Lays out the direct children now.
    void Arrange();
    // The same in the group's own rect, `own`, as UiRectOf gives it: the UI's walk has it at hand.
    virtual void ArrangeIn(Rect own) = 0;

    // The parts of a child that measuring reads.
    struct ChildParts {
        RectTransform* rect;
        const LayoutElement* element;
        const Text* text;
    };

  protected:
    // The children that take part (active, with a RectTransform), in sibling order, with their
    // parts looked up once and kept until a tree of the scene changes shape.
    const std::vector<ChildParts>& LaidChildren();

  private:
    std::vector<ChildParts> children_;
    std::uint64_t childrenVersion_ = ~std::uint64_t{0};
};

// Lays out the active children that have a RectTransform left to right, in sibling order,
// inside its rect less the padding. A child's preferred size on each axis is its LayoutElement's
// (when set), else its Text's PreferredSize, else its current rect size. The group sets each
// child's anchors to its parent's top-left corner, its size to the preferred size and its
// position; the row is placed by childAlignment, each child likewise within the row's height.
// childForceExpandWidth shares the spare width equally between the children's slots, and
// stretches the children sized by a LayoutElement or a Text to their slots (the others keep
// their width, so the layout stays the same from frame to frame). childForceExpandHeight gives
// every child the full height.
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    bool childForceExpandHeight = false;

    void ArrangeIn(Rect own) override;
};

// Stacks the active children that have a RectTransform top to bottom, in sibling order, inside
// its rect less the padding, `spacing` apart. Each child keeps its preferred height (measured as
// for HorizontalLayoutGroup) and its preferred width, or the inner width with
// childForceExpandWidth; childAlignment places the stack vertically and each child horizontally.
class VerticalLayoutGroup : public LayoutGroup {
  public:
    void ArrangeIn(Rect own) override;
};

// Applies the enabled layout groups of `object` (Arrange).
void ArrangeGroupsOf(GameObject& object);

// Applies every enabled layout group in `root`'s subtree, parents before children, in the walk
// the UiSystem makes: inactive objects and nested canvases (trees of their own) are left out.
void LayoutRebuild(RectTransform& root);

}  // namespace engine
