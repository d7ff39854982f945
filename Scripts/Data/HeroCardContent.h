#pragma once

#include <string>
#include <vector>

#include "Scripts/Menu/MenuHeroCardSO.h"

// heroes/*.json: one hero card a file, listed in the order of the file names. A file with a bad
// field is reported ("FILE: FIELD: PROBLEM") and its card left out; the others still show.
std::vector<HeroCardConfig> LoadHeroCards(const std::string& folder);
// One card file; null after its report when it cannot be used.
HeroCardConfig LoadHeroCard(const std::string& path);
