#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The settings of one burst of particles.
struct ParticleBurst {
    int count = 20;           // at most kMaxCount
    float lifetime = 1;       // seconds of game time
    float speed = 2;          // world units per second
    float randomness = 0.5f;  // 0..1: each particle's speed and lifetime vary down by this fraction
    Color color = Color::White();
    float size = 0.1f;     // world units across
    float direction = 90;  // degrees counter-clockwise from +x, the middle of the spread
    float spread = 360;    // degrees, the width of the cone the particles fly out in
    Vec2 gravity{0, 0};    // world units per second squared

    static constexpr int kMaxCount = 10000;
};

struct Particle {
    Vec2 position;  // world
    Vec2 velocity;
    Color color;  // the burst's colour, alpha fading to 0 over the lifetime
    float size = 0;
    float age = 0;
    float lifetime = 0;
};

// A burst effect. Play() throws `burst.count` particles out of the object's world position; they
// fly on game time, in world space (moving the object afterwards does not move them), and fade
// out. Directions, speeds and lifetimes are drawn from engine::Random, so a seeded run repeats.
class ParticleEffect : public Component {
  public:
    ParticleBurst burst;
    // Play a burst each time the object becomes active (for effects handed out by a pool); the
    // burst leaves at the object's position at its next frame step, so it may be placed first.
    bool playOnEnable = true;
    int sortingOrder = 0;

    void Play();
    // Removes every live particle.
    void Stop();
    // True until every particle has died.
    bool isPlaying() const { return !particles_.empty() || burstPending_; }
    const std::vector<Particle>& particles() const { return particles_; }

  protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void Advance(float dt);

    std::vector<Particle> particles_;
    bool burstPending_ = false;
};

}  // namespace engine
