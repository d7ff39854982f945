/*
 * Throws bursts of particles and moves them until they die. Enabling the effect enters it in the
 * scene's draw list and at most marks a burst as pending; the next update plays it. Each update
 * steps the live particles first and then adds a pending burst, and the draw list reads the
 * resulting particles.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace engine {

void ParticleEffect::Play() {
    // Cleared before any early return, so a refused burst is not tried again each frame, and an
    // explicit call replaces the pending one.
    burstPending_ = false;
    if (!isActiveAndEnabled()) {
        Log::Warning("Particle effect on " + gameObject().name() + " cannot play while inactive");
        return;
    }
    // Written as a negated comparison so that a NaN lifetime is refused too.
    if (!(burst.lifetime > 0) || burst.count <= 0) return;
    int count = burst.count;
    if (count > ParticleBurst::kMaxCount) {
        Log::Warning("Particle effect on " + gameObject().name() + " asks for " +
                     std::to_string(count) + " particles; playing " +
                     std::to_string(ParticleBurst::kMaxCount));
        count = ParticleBurst::kMaxCount;
    }
    float randomness = std::clamp(burst.randomness, 0.0f, 1.0f);
    Vec2 origin = transform().position().xy();
    // New particles join those still flying; an earlier burst is not cut short.
    particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float angle =
            (burst.direction + Random::Range(-burst.spread / 2, burst.spread / 2)) * kDegToRad;
        // Randomness only lowers the value: speed 2 with randomness 0.5 draws from 1 to 2.
        float speed = burst.speed * Random::Range(1 - randomness, 1.0f);
        float lifetime = burst.lifetime * Random::Range(1 - randomness, 1.0f);
        Vec2 velocity{std::cos(angle) * speed, std::sin(angle) * speed};
        particles_.push_back({origin, velocity, burst.color, burst.size, 0, lifetime});
    }
}

void ParticleEffect::Stop() {
    particles_.clear();
    burstPending_ = false;
}

void ParticleEffect::OnEnable() {
    burstPending_ = playOnEnable;
    AddDrawable(*this);
}

void ParticleEffect::OnDisable() {
    Stop();
    RemoveDrawable(*this);
}

void ParticleEffect::OnUpdate() {
    // Stepping before playing lets a pending burst be drawn once at its origin with age 0.
    Advance(Time::deltaTime());
    if (burstPending_) Play();
}

void ParticleEffect::Advance(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        // Gravity and alpha are read from the current settings, so changing them affects particles
        // in flight. Velocity changes before position: from rest, gravity -10 and a step of 0.1
        // give velocity -1 and a move of -0.1.
        p.velocity = p.velocity + burst.gravity * dt;
        p.position = p.position + p.velocity * dt;
        // A particle with randomness 1 can draw a zero lifetime; it dies on its first step.
        float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
        p.color.a = burst.color.a * std::max(left, 0.0f);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
