#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Alignment.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

// Small helpers for building UI trees in reference pixels (1080 x 1920, origin bottom-left).
namespace ui_kit {

// Where a fixed-size control sits: the anchor point in its parent (fractions), the control's own
// pivot (fractions), the offset of the pivot from the anchor and the size, in reference pixels.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{};
    engine::Vec2 size{100, 100};
};

// An object with a RectTransform under `parent`.
engine::GameObject& Node(engine::Scene& scene, std::string name, engine::GameObject& parent,
                         const Place& place);
// An object that fills its parent.
engine::GameObject& Fill(engine::Scene& scene, std::string name, engine::GameObject& parent);

// A picture; it blocks the pointer only when `raycastTarget`.
engine::Image& AddImage(engine::GameObject& object, engine::SpritePtr sprite,
                        engine::Color color = engine::Color::White(), bool raycastTarget = false);

struct Font {
    float size = 48;
    engine::Color color = engine::Color::White();
    engine::Alignment alignment = engine::Alignment::MiddleCenter;
    bool bold = true;
};
engine::Text& AddText(engine::GameObject& object, std::string text, const Font& font);
// A label of its own under `parent`.
engine::Text& Label(engine::Scene& scene, std::string name, engine::GameObject& parent,
                    const Place& place, std::string text, const Font& font);
// A rounded dark chip called `stem` + "Chip" with an icon on the left and a label called
// `labelName` beside it; returns the label.
engine::Text& IconLabel(engine::Scene& scene, engine::GameObject& parent, const std::string& stem,
                        const Place& place, const std::string& icon, std::string labelName,
                        const Font& font);
// A button whose picture takes the pointer.
engine::Button& AddButton(engine::Scene& scene, std::string name, engine::GameObject& parent,
                          const Place& place, engine::SpritePtr sprite);

// A UI sprite of the content folder.
engine::SpritePtr Art(const std::string& name);

}  // namespace ui_kit
