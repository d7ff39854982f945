#pragma once

#include <optional>

#include "Scripts/Particle/EffectPools.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// Shows the death effect where an enemy died, for 3 s, from a pool of effects.
class DeadParticleManager : public engine::Component {
  public:
    engine::Template deadParticlePrefabs;  // editor
    std::optional<effect_pools::Pool> deadParticlePool;

    void BloodParticleCallBack(engine::Vec2 position);

  protected:
    void OnCreate() override;
    void OnDestroy() override { deadParticlePool.reset(); }

  private:
    engine::Subscription dead_;
};
