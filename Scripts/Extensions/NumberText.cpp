/*
 * Writes the number through a string stream's default format, at most six significant digits.
 */
#include "Scripts/Extensions/NumberText.h"

#include <sstream>

std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
