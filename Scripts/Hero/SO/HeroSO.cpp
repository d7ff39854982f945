#include "Scripts/Hero/SO/HeroSO.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/storage/SaveStore.h"

namespace {

// The saved int under heroName + suffix. Every spawn reads two of them, and a new string for the
// key would allocate for most hero names, so the key is put together on the stack.
int SavedInt(const std::string& heroName, std::string_view suffix, int fallback) {
    std::array<char, 64> key;
    if (heroName.size() + suffix.size() > key.size())
        return engine::SaveStore::Current().GetInt(heroName + std::string(suffix), fallback);
    char* end = std::copy(suffix.begin(), suffix.end(),
                          std::copy(heroName.begin(), heroName.end(), key.data()));
    return engine::SaveStore::Current().GetInt(
        std::string_view(key.data(), static_cast<std::size_t>(end - key.data())), fallback);
}

}  // namespace

int HeroSO::GetCurrentDamage() const {
    return SavedInt(heroName, "_Damage", damage);
}

int HeroSO::GetCurrentHealth() const {
    return SavedInt(heroName, "_Health", maxHealth);
}
