#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class Hook;

// The hook run's sound: a whoosh when a paid throw starts, a blip for every token that sticks to
// the hook, and a chime when a catch is credited. It only listens; the hook knows nothing of it.
class HookSounds : public engine::Component {
  public:
    engine::Ref<Hook> hook;                        // editor
    engine::Ref<engine::AudioSource> throwSound;   // editor
    engine::Ref<engine::AudioSource> catchSound;   // editor
    engine::Ref<engine::AudioSource> creditSound;  // editor

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    static void Play(const engine::Ref<engine::AudioSource>& source);

    int catchesHeard_ = 0;
    engine::Subscription throwStarting_;
    engine::Subscription throwEnding_;
};
