/*
 * Spawns the tokens of each entry in heroTypes, giving each token its type before resetting it. A
 * template without a HookedHero ends the whole spawn at the first token.
 */
#include "Scripts/Hook/HeroSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void HeroSpawner::HeroSpawn() {
    for (const HookedHero::HeroType& type : heroTypes) {
        // A float count: 2.5 gives three tokens.
        for (int j = 0; static_cast<float>(j) < type.heroCount; ++j) {
            engine::GameObject& token = scene().Spawn(heroPrefab);
            auto* hero = token.GetComponent<HookedHero>();
            if (!hero) {
                engine::Log::Error("The token template has no HookedHero; the field stays empty");
                // The token is already in the scene, so it must be removed before giving up.
                engine::Destroy(token);
                return;
            }
            hero->SetType(type);
            hero->ResetHero();
        }
    }
}
