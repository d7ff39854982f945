#pragma once

namespace engine {
class GameObject;
}

// A hero projectile's hit: an enemy unit or the enemy tower takes `damage`. False, changing
// nothing, for an object of any other tag.
bool HeroBulletHit(engine::GameObject& other, int damage);
