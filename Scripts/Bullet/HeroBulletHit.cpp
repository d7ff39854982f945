/*
 * Routes a hit by the tag of the touched object; a tagged object counts as hit even when it lacks
 * the component that takes the damage.
 */
#include "Scripts/Bullet/HeroBulletHit.h"

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "engine/core/GameObject.h"

bool HeroBulletHit(engine::GameObject& other, int damage) {
    if (other.CompareTag("Enemy")) {
        if (auto* enemy = other.GetComponent<Enemy>()) enemy->HeroTakeDamage(damage);
        return true;
    }
    if (other.CompareTag("EnemyTower")) {
        if (auto* tower = other.GetComponent<EnemyTowerController>()) tower->TakeDamage(damage);
        return true;
    }
    return false;
}
