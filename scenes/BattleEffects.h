#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class GameObject;
class Scene;
}  // namespace engine

// A sound effect source on `object`, playing `clip` at `volume`.
engine::AudioSource& AddSound(engine::GameObject& object, engine::ClipPtr clip, float volume);

// The battle's projectile and effect pools, each component once in `scene`: the projectile pools
// on the object tagged "ParticleManager" with the three projectile templates (their pictures along
// their flight, small triggers on the projectiles' layer, a hit sound per side), the sounds of
// the shots, and the bursts shown where an enemy dies and where an Ice Golem's shot lands.
void BuildBattleEffects(engine::Scene& scene);
