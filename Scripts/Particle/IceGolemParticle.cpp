/*
 * Passes each position raised by IceGolemHero::onIceParticle to the shared effect pool code, which
 * shows nothing while the pool is unset.
 */
#include "Scripts/Particle/IceGolemParticle.h"

#include "Scripts/Hero/HeroType/IceGolemHero.h"

void IceGolemParticle::OnCreate() {
    ice_ =
        IceGolemHero::onIceParticle.Subscribe([this](engine::Vec2 at) { IceParticleCallBack(at); });
    effect_pools::Make(iceParticlePool, *this, iceParticlePrefabs);
}

void IceGolemParticle::IceParticleCallBack(engine::Vec2 position) {
    effect_pools::Show(*this, iceParticlePool, position);
}
