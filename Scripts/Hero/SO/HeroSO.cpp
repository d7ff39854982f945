#include "Scripts/Hero/SO/HeroSO.h"

#include "engine/storage/SaveStore.h"

int HeroSO::GetCurrentDamage() const {
    return engine::SaveStore::Current().GetInt(heroName + "_Damage", damage);
}

int HeroSO::GetCurrentHealth() const {
    return engine::SaveStore::Current().GetInt(heroName + "_Health", maxHealth);
}
