#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SaveStore.h"

// Every key of the saved progress, with the values the game can reach under it and what the
// player is told when a damaged value under it was reset. A key the table does not know is left
// alone.
struct SavedKey {
    enum class Match {
        Exact,   // the key itself: "Gold"
        Suffix,  // a hero's or card's name + this: "Angel_Damage"
        Index,   // this + a quest's index: "Quest3"
    };
    std::string_view name;
    Match match;
    engine::SaveStore::Kind kind;
    double least;
    double most;
    std::string_view told;  // "GOLD WAS RESET"

    // Why `entry`'s value is outside the key's domain, or empty when it is inside.
    std::string Problem(const engine::SaveStore::Entry& entry) const;
};

// The entry of the table that `key` falls under, or null.
const SavedKey* FindSavedKey(std::string_view key);
// Sets aside every value of `store` outside its key's domain: it reads as absent (the game's
// default takes its place, and is saved with the next change) and the file keeps it until then.
void CheckSavedValues(engine::SaveStore& store);
// What the player is told when the values under `keys` were reset, in plain words, one notice for
// each thing reset ("SAVE PARTLY DAMAGED\nGOLD WAS RESET"), in the table's order. None for keys
// that are not the game's.
std::vector<std::string> DamagedValuesNotices(const std::vector<std::string>& keys);
