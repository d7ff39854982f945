/*
 * Builds a small scene for trying out rendering, saved values and buttons. RegisterDemoScene hands
 * BuildDemo to the runtime under the scene's name, and BuildDemo creates the camera, the circling
 * sprites and the canvas through the helpers above it. The moving and counting is done by two
 * components, Drifter and PressCounter, which work on the object they are added to.
 */
#include "DemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace deepcast {

namespace {

using namespace engine;

// Circles the point it starts at, with a radius, speed and starting angle drawn from the seeded
// generator, so a seeded run places it the same way every time.
class Drifter : public Component {
  protected:
    // Takes the current position as the centre, so the object must be placed before this component
    // is added. The order of the three draws matters too: swapping them gives other paths for the
    // same seed.
    void OnCreate() override {
        centre_ = transform().position();
        radius_ = Random::Range(0.5f, 2.0f);
        degreesPerSecond_ = Random::Range(30.0f, 120.0f);
        angle_ = Random::Range(0.0f, 360.0f);
        Place();
    }
    void OnUpdate() override {
        angle_ += degreesPerSecond_ * Time::deltaTime();
        Place();
    }

  private:
    // Works from the fixed centre rather than the last position, so rounding errors do not move
    // the circle. With radius 1 and angle 90 the object stands one unit above the centre.
    void Place() {
        float radians = angle_ * kDegToRad;
        transform().setPosition(centre_ + Vec3{std::cos(radians), std::sin(radians), 0} * radius_);
    }

    Vec3 centre_;
    float radius_ = 0;
    float degreesPerSecond_ = 0;
    float angle_ = 0;
};

// Counts the presses of the button on its object in the saved store and shows them on `label`.
class PressCounter : public Component {
  public:
    Ref<Text> label;

  protected:
    void OnCreate() override {
        // Needs a Button already on the same object; AddButton has added one by the time BuildDemo
        // attaches this component.
        gameObject().GetComponent<Button>()->AddListener([this] { Count(); });
    }

  private:
    void Count() {
        SaveStore& store = SaveStore::Current();
        int presses = store.GetInt("demo.presses") + 1;
        // Lives until the end of Count, so both writes below fall within it.
        SaveStore::Transaction commit(store);  // the count and its time, together
        store.SetInt("demo.presses", presses);
        store.SetFloat("demo.lastPressTime", static_cast<float>(Time::time()));
        // The label is optional: without one the press is still stored and logged.
        if (label) label->setText("Pressed " + std::to_string(presses) + " times");
        Log::Info("DemoButton pressed (" + std::to_string(presses) + ")");
    }
};

// Gives the object its RectTransform with a fixed size and leaves the anchors at their defaults.
// Call it once per object, before adding what is drawn there.
RectTransform& PlaceUi(GameObject& object, Vec2 position, Vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& AddLabel(Scene& scene, std::string name, Transform& parent, std::string text, Vec2 position,
               Vec2 size) {
    GameObject& object = scene.CreateObject(std::move(name), &parent);
    PlaceUi(object, position, size);
    auto& label = object.AddComponent<Text>();
    label.setText(std::move(text));
    label.fontSize = 60;
    label.alignment = Alignment::MiddleCenter;
    return label;
}

Button& AddButton(Scene& scene, const std::string& name, Transform& parent, std::string caption,
                  Vec2 position) {
    GameObject& object = scene.CreateObject(name, &parent);
    PlaceUi(object, position, {520, 160});
    object.AddComponent<Image>().sprite = Sprites::Load("art/button.png");
    auto& button = object.AddComponent<Button>();
    // The caption fills the button and takes no presses itself.
    GameObject& captionObject = scene.CreateObject(name + "Text", &object.transform());
    auto& captionRect = captionObject.AddComponent<RectTransform>();
    // Anchors on opposite corners of the parent with no extra size make the caption as large as
    // the button, here 520 by 160, and it follows if that size changes.
    captionRect.anchorMin = {0, 0};
    captionRect.anchorMax = {1, 1};
    captionRect.sizeDelta = {0, 0};
    auto& text = captionObject.AddComponent<Text>();
    text.setText(std::move(caption));
    text.fontSize = 56;
    text.alignment = Alignment::MiddleCenter;
    text.color = Color::Black();
    return button;
}

void BuildDemo(Scene& scene) {
    GameObject& camera = scene.CreateObject("MainCamera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    auto& lens = camera.AddComponent<Camera>();
    // The value is half the visible height: 9.6 * 2 = 19.2 units, which at 100 pixels a unit is
    // 1920.
    lens.orthographicSize = 9.6f;  // 1920 pixels at 100 pixels a unit
    lens.backgroundColor = Color::Hex(0x1b3a5c);

    SpritePtr bubble = Sprites::Load("art/bubble.png");
    for (int i = 0; i < 3; ++i) {
        GameObject& sprite = scene.CreateObject("DemoSprite" + std::to_string(i));
        // The x positions come out as -3, 0 and 3. Set before Drifter is added, which circles
        // around this point.
        sprite.transform().setPosition({-3.0f + 3.0f * static_cast<float>(i), 5, 0});
        sprite.AddComponent<SpriteRenderer>().sprite = bubble;
        sprite.AddComponent<Drifter>();
    }

    GameObject& canvas = scene.CreateObject("DemoCanvas");
    canvas.AddComponent<Canvas>();
    Transform& ui = canvas.transform();

    Text& label = AddLabel(scene, "DemoLabel", ui, "Press the button", {0, 300}, {900, 120});
    Button& counter = AddButton(scene, "DemoButton", ui, "Press", {0, 0});
    counter.gameObject().AddComponent<PressCounter>().label = label;

    AddButton(scene, "DemoLockedButton", ui, "Locked", {0, -300}).setInteractable(false);

    AddButton(scene, "DemoCoveredButton", ui, "Covered", {0, -600});
    // Created after the button under the same canvas, so it lies on top. Both are centred on the
    // same point, and 600 by 200 against 520 by 160 leaves a margin of 40 at the sides and 20
    // above and below.
    GameObject& cover = scene.CreateObject("DemoCover", &ui);
    PlaceUi(cover, {0, -600}, {600, 200});
    cover.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
}

}  // namespace

// Only records the builder under its name, so it has to run before the scene is opened.
void RegisterDemoScene(Runtime& runtime) {
    runtime.Register(kDemoSceneName, BuildDemo);
}

}  // namespace deepcast
