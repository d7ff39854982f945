#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// What the death and ice effect pools share: an effect is handed out at a position, with nothing
// attached to it, and goes back to its pool kEffectSeconds later.
namespace effect_pools {

using Pool = engine::ObjectPool<engine::Ref<engine::GameObject>>;

inline constexpr float kEffectSeconds = 3;

// Makes `pool` (owned by `owner`): it spawns copies of `prefab` (which `owner` keeps) and activates
// them when handed out.
void Make(std::optional<Pool>& pool, engine::Component& owner, const engine::Template& prefab);
// Shows an effect of `pool` at `at` and releases it kEffectSeconds later; `owner` holds the pool.
void Show(engine::Component& owner, std::optional<Pool>& pool, engine::Vec2 at);

}  // namespace effect_pools
