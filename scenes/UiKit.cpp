/*
 * Creates UI objects and attaches their rects, pictures, texts and buttons. Node and Fill are the
 * two ways to place an object, at a fixed size or stretched over its parent, and the larger
 * helpers combine Node with AddImage and AddText. The references returned point at components the
 * scene's objects own, so callers adjust or wire them but don't delete them.
 */
#include "scenes/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace ui_kit {

engine::GameObject& Node(engine::Scene& scene, std::string name, engine::GameObject& parent,
                         const Place& place) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    // With both anchors on one point the rect cannot stretch, so sizeDelta is the control's actual
    // size.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

engine::GameObject& Fill(engine::Scene& scene, std::string name, engine::GameObject& parent) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // Between stretched anchors sizeDelta is added to the parent's size, so zero makes the two
    // match exactly.
    rect.sizeDelta = {0, 0};
    return object;
}

engine::Image& AddImage(engine::GameObject& object, engine::SpritePtr sprite, engine::Color color,
                        bool raycastTarget) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Text& AddText(engine::GameObject& object, std::string text, const Font& font) {
    auto& label = object.AddComponent<engine::Text>();
    label.setText(std::move(text));
    label.fontSize = font.size;
    label.color = font.color;
    label.alignment = font.alignment;
    label.bold = font.bold;
    return label;
}

engine::Text& Label(engine::Scene& scene, std::string name, engine::GameObject& parent,
                    const Place& place, std::string text, const Font& font) {
    return AddText(Node(scene, std::move(name), parent, place), std::move(text), font);
}

engine::Text& IconLabel(engine::Scene& scene, engine::GameObject& parent, const std::string& stem,
                        const Place& place, const std::string& icon, std::string labelName,
                        const Font& font) {
    engine::GameObject& chip = Node(scene, stem + "Chip", parent, place);
    AddImage(chip, Art("panel"));
    // Leaves 10 pixels above and below the icon. A 280 x 110 chip gets a 90 pixel icon from 12 to
    // 102, and its label starts at 112 and is 156 wide.
    const float iconSize = place.size.y - 20;
    engine::GameObject& iconObject =
        Node(scene, stem + "Icon", chip, {{0, 0.5f}, {0, 0.5f}, {12, 0}, {iconSize, iconSize}});
    AddImage(iconObject, Art(icon));
    const float labelLeft = 12 + iconSize + 10;
    // Works on a copy because the text must start beside the icon; the alignment passed in `font`
    // is ignored.
    Font left = font;
    left.alignment = engine::Alignment::MiddleLeft;
    return Label(
        scene, std::move(labelName), chip,
        {{0, 0.5f}, {0, 0.5f}, {labelLeft, 0}, {place.size.x - labelLeft - 12, place.size.y}}, "0",
        left);
}

engine::Button& AddButton(engine::Scene& scene, std::string name, engine::GameObject& parent,
                          const Place& place, engine::SpritePtr sprite) {
    engine::GameObject& object = Node(scene, std::move(name), parent, place);
    // AddImage leaves the pointer alone by default, so the button has to ask for it or presses
    // would pass through.
    AddImage(object, std::move(sprite), engine::Color::White(), true);
    return object.AddComponent<engine::Button>();
}

engine::SpritePtr Art(const std::string& name) {
    // Callers pass the bare name: "hook" loads art/hook.png.
    return engine::Sprites::Load("art/" + name + ".png");
}

}  // namespace ui_kit
