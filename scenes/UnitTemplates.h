#pragma once

#include "Scripts/Enemy/SO/EnemySO.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

// The unit templates of the battle lane. Each unit stands on its root's position (the sprite's
// pivot is at its feet) and carries its class, a sprite, an animator with the states "run" and
// "attack", a trigger collider, its side's tag and layer, and a health bar among its children.
// Units are named after their kind with a running number ("Angel1", "RangeAngel2"), so a script
// can find each one.

enum class HeroClass { Melee, MeleeArea, Range, IceGolem };
enum class EnemyClass { Melee, MeleeArea, Range };

engine::Template HeroTemplate(HeroClass kind, HeroConfig config);
// The enemy's numbers come with Initialize; `look` gives its name and picture.
engine::Template EnemyTemplate(EnemyClass kind, EnemyConfig look);

// A world-space health bar under `parent`: a Slider whose value the fill shows, `width` metres
// wide, `height` metres above the parent's origin.
engine::GameObject& AddHealthBar(engine::GameObject& parent, float height, float width,
                                 engine::Color fill);
