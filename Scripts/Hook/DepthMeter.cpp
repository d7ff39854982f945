/*
 * Turns the camera's height into a depth fraction and, on each frame of a throw, shows it as a
 * fill and as metres. The fraction is measured against the hook's target height, while the text
 * applies it to HookManager's length.
 */
#include "Scripts/Hook/DepthMeter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/HookManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

float DepthMeter::DepthFraction() const {
    // The camera carries the hook down to the dive's target height and back up to 0.
    if (!hook || !hook->mainCamera || hook->length >= 0) return 0;
    // Height and length are both negative during a dive, so their quotient is positive: -20 over
    // -50 gives 0.4.
    const float y = hook->mainCamera->transform().position().y;
    return std::clamp(y / static_cast<float>(hook->length), 0.0f, 1.0f);
}

void DepthMeter::OnUpdate() {
    const bool throwing = BattleState::Of(scene()).throwUnderWay;
    if (gauge && gauge->activeSelf() != throwing) gauge->SetActive(throwing);
    if (!throwing) return;
    const float fraction = DepthFraction();
    if (fill) {
        // The top anchor stays at 1 and the bottom one drops: a fraction of 0.4 puts it at 0.6.
        fill->anchorMin = {0, 1 - fraction};
        fill->anchorMax = {1, 1};
    }
    const int length = hookManager ? hookManager->lengthMetres() : 0;
    // Rounded to the nearest metre: 0.4 of 30 shows 12.
    const int metres = static_cast<int>(std::lround(fraction * static_cast<float>(length)));
    if (depthText && (metres != shownMetres_ || length != shownLength_)) {
        shownMetres_ = metres;
        shownLength_ = length;
        depthText->setText(std::to_string(metres) + " / " + std::to_string(length) + " m");
    }
}
