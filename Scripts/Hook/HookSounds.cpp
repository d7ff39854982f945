#include "Scripts/Hook/HookSounds.h"

#include "Scripts/Hook/Hook.h"

void HookSounds::OnCreate() {
    throwStarting_ = Hook::onThrowStarting.Subscribe([this] {
        catchesHeard_ = 0;
        Play(throwSound);
    });
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] {
        if (hook && !hook->hookedHero.empty()) Play(creditSound);
    });
}

void HookSounds::OnUpdate() {
    // The catch count only grows during a throw and is reset when the next one starts.
    if (!hook || hook->heroCount <= catchesHeard_) return;
    catchesHeard_ = hook->heroCount;
    Play(catchSound);
}

void HookSounds::Play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->Play();
}
