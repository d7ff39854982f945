#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

// The loading screen: before its first frame it starts loading the main scene "GAME" in the
// background and fills its bar until the scene switches. The bar takes a tenth of the load's
// progress, so its range (0 to 0.1) is what makes it read from empty to full.
class LoadingScene : public engine::Component {
  public:
    engine::Ref<engine::Slider> loadingSlider;  // editor

    // Loads the scene called `arenaNumber` behind the bar.
    engine::Routine loadingScene(std::string arenaNumber);

  protected:
    void OnStart() override;
};
