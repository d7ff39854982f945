/*
 * Records the battle's first real result and refuses later ones.
 */
#include "Scripts/Extensions/BattleState.h"

bool BattleState::End(BattleResult result) {
    if (over() || result == BattleResult::None) return false;
    result_ = result;
    return true;
}
