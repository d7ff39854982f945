/*
 * Holds one table of saved keys and answers questions from it. FindSavedKey maps a key to its row,
 * and both users go through it: CheckSavedValues hands the store a callback that judges an entry
 * by its row, and DamagedValuesNotices turns reset keys into messages. Rows are searched from the
 * top and the first match wins, so their order matters.
 */
#include "Scripts/Data/SavedKeys.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>

namespace {

using Kind = engine::SaveStore::Kind;
using Match = SavedKey::Match;

// Bounds are doubles so that one row type serves ints and floats; a double holds every 32-bit int
// exactly.
constexpr double kIntMax = INT_MAX;
// Hook levels and metres are priced by a table of a few dozen rows; the hook itself brings a
// value above the table down to its last row.
constexpr double kHookMost = 1'000'000;

// Exact names come before the suffixes they end in ("Tower_Health" before "_Health"), and
// "QuestProgress" before "Quest".
constexpr SavedKey kSavedKeys[] = {
    {"Gold", Match::Exact, Kind::Int, 0, kIntMax, "GOLD WAS RESET"},
    {"XP", Match::Exact, Kind::Int, 0, kIntMax, "EXPERIENCE WAS RESET"},
    {"Energy", Match::Exact, Kind::Int, 0, kIntMax, "ENERGY WAS RESET"},
    {"Length", Match::Exact, Kind::Int, 1, kHookMost, "HOOK WAS RESET"},
    {"Strength", Match::Exact, Kind::Int, 1, kHookMost, "HOOK WAS RESET"},
    {"Offline", Match::Exact, Kind::Int, 1, kHookMost, "HOOK WAS RESET"},
    {"Tower_Health", Match::Exact, Kind::Int, 1, kIntMax, "TOWER WAS RESET"},
    {"Tower_UpgradeCost", Match::Exact, Kind::Int, 1, kIntMax, "TOWER WAS RESET"},
    {"WaveIndex", Match::Exact, Kind::Int, 0, kIntMax, "ARENA WAS RESET"},
    {"Tutorial", Match::Exact, Kind::Int, INT_MIN, kIntMax, "TUTORIAL WAS RESET"},
    {"MenuTutorial", Match::Exact, Kind::Int, INT_MIN, kIntMax, "TUTORIAL WAS RESET"},
    {"totalKill", Match::Exact, Kind::Int, 0, kIntMax, "KILLS WERE RESET"},
    {"_Damage", Match::Suffix, Kind::Int, 1, kIntMax, "HEROES WERE RESET"},
    {"_Health", Match::Suffix, Kind::Int, 1, kIntMax, "HEROES WERE RESET"},
    {"_UpgradeCost", Match::Suffix, Kind::Int, 1, kIntMax, "HEROES WERE RESET"},
    {"_FreeAt", Match::Suffix, Kind::Int, 0, kIntMax, "CHESTS WERE RESET"},
    {"QuestProgress", Match::Index, Kind::Float, 0, FLT_MAX, "QUESTS WERE RESET"},
    {"Quest", Match::Index, Kind::Int, 0, 1, "QUESTS WERE RESET"},
};

// Empty text is no number, so the bare key "Quest" matches no index row.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Matches(const SavedKey& saved, std::string_view key) {
    switch (saved.match) {
        case Match::Exact:
            return key == saved.name;
        case Match::Suffix:
            // Strictly longer: "_Damage" alone, with no name in front, is not matched.
            return key.size() > saved.name.size() && key.ends_with(saved.name);
        case Match::Index:
            return key.starts_with(saved.name) && AllDigits(key.substr(saved.name.size()));
    }
    return false;
}

std::string Number(double value) {
    // The stream keeps six digits by default and would print 2147483647 as 2.14748e+09, so whole
    // numbers are printed as integers. The 1e15 limit keeps the cast within long long; FLT_MAX
    // goes to the stream.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

std::string SavedKey::Problem(const engine::SaveStore::Entry& entry) const {
    if (entry.kind != kind)
        return kind == Kind::Int ? "holds a float where an int belongs"
                                 : "holds an int where a float belongs";
    // Both bounds are inclusive: "Quest3" holding 2 gives "holds 2, outside 0 to 1", while 0 and 1
    // pass.
    if (std::isinf(entry.value) || entry.value < least || entry.value > most)
        return "holds " + Number(entry.value) + ", outside " + Number(least) + " to " +
               Number(most);
    return "";
}

// The row lives in a static table, so the pointer stays valid and its address identifies the row.
const SavedKey* FindSavedKey(std::string_view key) {
    for (const SavedKey& saved : kSavedKeys)
        if (Matches(saved, key)) return &saved;
    return nullptr;
}

void CheckSavedValues(engine::SaveStore& store) {
    store.CheckValues([](const engine::SaveStore::Entry& entry) {
        const SavedKey* saved = FindSavedKey(entry.key);
        // An empty text means no problem, which is how an unknown key passes.
        return saved ? saved->Problem(entry) : std::string();
    });
}

std::vector<std::string> DamagedValuesNotices(const std::vector<std::string>& keys) {
    std::vector<std::string> notices;
    for (const SavedKey& saved : kSavedKeys) {
        const bool reset = std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
            return FindSavedKey(key) == &saved;
        });
        if (!reset) continue;  // asked every frame, mostly of no key: nothing is built then
        std::string notice = "SAVE PARTLY DAMAGED\n" + std::string(saved.told);
        // Rows can share a message: damaged "Length" and "Strength" values give one HOOK notice.
        if (std::find(notices.begin(), notices.end(), notice) == notices.end())
            notices.push_back(std::move(notice));
    }
    return notices;
}
