#include "Scripts/Particle/EffectPools.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace effect_pools {

void Make(std::optional<Pool>& pool, engine::Component& owner, const engine::Template& prefab) {
    pool.emplace(Pool::Actions{
        [&owner, &prefab] { return engine::Ref<engine::GameObject>(owner.scene().Spawn(prefab)); },
        [](engine::Ref<engine::GameObject>& effect) { effect->SetActive(true); },
        [](engine::Ref<engine::GameObject>& effect) { effect->SetActive(false); },
        [](engine::Ref<engine::GameObject>& effect) {
            if (effect) engine::Destroy(*effect);
        }});
}

void Show(engine::Component& owner, std::optional<Pool>& pool, engine::Vec2 at) {
    if (!pool) return;
    engine::Ref<engine::GameObject> effect = pool->Get();
    effect->transform().setPosition({at.x, at.y, 0});
    // The sequence belongs to the pool's owner, so it ends with the pool; its callback is small
    // enough to be kept without an allocation.
    engine::Sequence(owner.gameObject())
        .AppendInterval(kEffectSeconds)
        .AppendCallback([effect, &pool] {
            if (effect && pool) pool->Release(effect);
        });
}

}  // namespace effect_pools
