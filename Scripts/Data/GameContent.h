#pragma once

#include <string>
#include <vector>

#include "Scripts/Hook/HookedHero.h"
#include "Scripts/Managers/HookManager.h"

// The editor values of the game scene, read from the JSON files of the content folder.
// Every problem is written to the debug log as one error line, "FILE: FIELD: PROBLEM", and the
// value falls back to a safe default, so a broken file never stops the game.

// settings.json: the wallet's starting values (before the first-run bonus), the energy PLAY asks
// of it once the tutorial is done (0 when the file names none), and the menu's hint while PLAY
// cannot be paid.
struct WalletSettings {
    int gold = 0;
    int xp = 0;
    int energy = 0;
    int playEnergyPrice = 0;
    std::string noEnergyHint = "Out of energy! Chests in the SHOP and rounds in the ARCADE bring more.";
    // Above this a price could outrun every source of energy and strand the player.
    static constexpr int kMaxPlayEnergyPrice = 100;
};

// hook.json: the hook's stats, the throw-token economy and the token field.
struct HookSettings {
    int token = 0;
    int totalGain = 0;
    float cooldownDuration = 60;
    std::vector<int> costs{kDefaultCosts.begin(), kDefaultCosts.end()};
    float hookColliderRadius = 0.5f;
    int tokensPerThrow = kDefaultTokensPerThrow;
    int tokensPerKill = kDefaultTokensPerKill;
    // A token kind with a bad field is left out; the others still swim.
    std::vector<HookedHero::HeroType> heroTypes;
};

struct GameContent {
    WalletSettings wallet;
    HookSettings hook;

    // Reads settings.json and hook.json from `folder`.
    static GameContent Load(const std::string& folder);
    static WalletSettings LoadWallet(const std::string& path);
    static HookSettings LoadHook(const std::string& path);
};
