#pragma once

#include <string>

// A number as the game's texts show it, in its shortest form: 1.5, 3, 0.25.
std::string FormatNumber(double value);
