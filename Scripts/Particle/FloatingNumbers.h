#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class HookManager;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// Numbers over the battle: the damage of every hit rises from the unit or tower it struck and
// fades, and the tokens every kill pays fly from the fallen enemy to the token counter, which
// bumps as they land. The labels are made with the scene and reused, the oldest first when all
// are showing, so a battle's frames make none.
class FloatingNumbers : public engine::Component {
  public:
    static inline engine::Ref<FloatingNumbers> instance;

    // One reusable label: a pill with the number on it, inactive while unused.
    struct Label {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> back;
        engine::Ref<engine::Text> text;
    };
    std::vector<Label> labels;                        // editor
    engine::Ref<engine::RectTransform> tokenCounter;  // editor: where kill rewards fly
    engine::Ref<engine::Transform> tokenChip;         // editor: bumps as a reward lands
    engine::Ref<HookManager> hookManager;             // editor: the tokens a kill pays
    engine::Color enemyHurt;   // editor: damage an enemy or its tower takes
    engine::Color playerHurt;  // editor: damage a hero or the player's tower takes
    engine::Color reward;      // editor: the tokens of a kill
    float riseMetres = 1.2f;
    float riseSeconds = 0.8f;
    float flySeconds = 0.7f;

    // `amount` of damage at world point `at`; `playerSide` when the player's unit or tower took it.
    void ShowDamage(engine::Vec2 at, int amount, bool playerSide);
    // "+amount" tokens flying from world point `at` to the counter.
    void ShowReward(engine::Vec2 at, int amount);
    // Labels showing now.
    int showing() const;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    struct Flight {
        engine::Vec2 from;  // world point
        float age = 0;
        bool toCounter = false;
        bool live = false;
    };
    void Launch(engine::Vec2 at, int amount, const char* sign, engine::Color colour,
                bool toCounter);
    void Fade(const Label& label, float alpha);

    std::vector<Flight> flights_;  // by label
    std::size_t next_ = 0;
    float backAlpha_ = -1;  // the pills' own alpha, taken from the first one shown
    float bump_ = -1;  // seconds since the last reward landed, -1 when the chip rests
    engine::Subscription dead_;
};
