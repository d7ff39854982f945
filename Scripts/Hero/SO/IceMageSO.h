#pragma once

#include "Scripts/Hero/SO/HeroSO.h"

// The Ice Golem's configuration: how long after a freezing shot the target's speed comes back.
class IceMageSO : public HeroSO {
  public:
    float freezeDuration = 3;
};
