/*
 * Derives a level's health and damage from the base values by one clamped formula.
 */
#include "Scripts/Enemy/SO/EnemySO.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// The 64-bit sum cannot overflow: base 100 at level 3 with 50 per level gives 250.
int LevelScaled(int base, int level, int perLevel) {
    const std::int64_t value = std::int64_t{base} + std::int64_t{level} * perLevel;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}
}  // namespace

int EnemySO::GetEnemyHealth() const {
    return LevelScaled(maxHealth, enemyLevel, 50);
}

int EnemySO::GetEnemyDamage() const {
    return LevelScaled(damage, enemyLevel, 5);
}
