#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class MenuUIManager;

// What the player hears for the battle's end and the menu's actions: a fanfare for a win (the
// battle theme stops for it), a sting for a loss, a rising chime for each paid upgrade of the
// tower or a hero card, coins for a claimed quest and a swish for each page the menu turns to (not
// for the page it opens on, nor for a swipe that springs back). It
// only listens to the signals these raise; none of them knows it is there.
class GameSounds : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> battleTheme;  // editor
    engine::Ref<engine::AudioSource> winSound;     // editor
    engine::Ref<engine::AudioSource> loseSound;    // editor
    engine::Ref<engine::AudioSource> upgradeSound;  // editor
    engine::Ref<engine::AudioSource> claimSound;   // editor
    engine::Ref<engine::AudioSource> pageSound;    // editor
    engine::Ref<MenuUIManager> pageStrip;          // editor: the menu whose page turns are heard

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void BattleEnds(const engine::Ref<engine::AudioSource>& sound);
    static void Play(const engine::Ref<engine::AudioSource>& source);

    int page_ = -1;  // the page the strip shows, -1 before its first
    engine::Subscription gameWin_, gameLose_, towerUpgrade_, cardUpgrade_, rewardClaimed_,
        pageChanged_;
};
