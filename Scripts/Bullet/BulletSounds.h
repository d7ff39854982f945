#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class AudioSource;
}

// The sound of every shot, one source per kind: a crowd of archers restarts its kind's sound
// rather than piling up copies of it. It only listens; the units know nothing of it.
class BulletSounds : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> angelShot;  // editor
    engine::Ref<engine::AudioSource> iceShot;    // editor
    engine::Ref<engine::AudioSource> enemyShot;  // editor

  protected:
    void OnCreate() override;

  private:
    engine::Subscription angel_, ice_, enemy_;
};
