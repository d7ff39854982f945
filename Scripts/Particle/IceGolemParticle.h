#pragma once

#include <optional>

#include "Scripts/Particle/EffectPools.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// Shows the ice effect on the target of each Ice Golem attack, for 3 s, from a pool of effects.
class IceGolemParticle : public engine::Component {
  public:
    engine::Template iceParticlePrefabs;  // editor
    std::optional<effect_pools::Pool> iceParticlePool;

    void IceParticleCallBack(engine::Vec2 position);

  protected:
    void OnCreate() override;
    void OnDestroy() override { iceParticlePool.reset(); }

  private:
    engine::Subscription ice_;
};
