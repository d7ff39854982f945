#pragma once

// The physics layers of the battle: each side's units and its tower share one, so a unit's target
// mask is the other side's layer.
inline constexpr int kHeroLayer = 8;
inline constexpr int kEnemyLayer = 9;

// Names the two layers "Hero" and "Enemy" (project settings; naming them again changes nothing).
void DefineBattleLayers();
