#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// The battle's wave labels; the spawner writes the segment label ("Wave 2 / 3").
class WaveUIManager : public engine::Component {
  public:
    engine::Ref<engine::Text> waveSegmentText;
    engine::Ref<engine::Text> waveIndexText;
};
