/*
 * Feeds the same texts to two readers that must take the whole text as a number, and compares
 * first whether they accept it, then what they read. Integers are checked apart, for trailing
 * text, range and empty input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "engine/core/ParseNumber.h"

namespace {

using engine::ParseWhole;
using engine::ParseWholeFloating;

// The web build reads floats with ParseWholeFloating; it must accept and refuse exactly what
// std::from_chars does here, with the same values.
TEST(ParseNumber, FloatingFallbackReadsWhatFromCharsReads) {
    for (std::string_view text :
         {"1.5", "-2",   "0",   "-0",   "3e2",   "1e-3",  ".5",          "5.",
          "inf", "-inf", "nan", "1e39", "1e400", "+1",    " 1",          "1 ",
          "1x",  "0x10", "",    "-",    "e5",    "1.5.2", "3.4028235e38"}) {
        float fromChars = 7, fallback = 7;
        bool readByFromChars = ParseWhole(text, fromChars);
        bool readByFallback = ParseWholeFloating(text, fallback);
        EXPECT_EQ(readByFallback, readByFromChars) << '"' << text << '"';
        // The values count only when both readers accept the text. NaN is left out because it
        // compares unequal even to itself.
        if (readByFromChars && readByFallback && !std::isnan(fromChars)) {
            EXPECT_EQ(fallback, fromChars) << '"' << text << '"';
        }
    }
    double seconds = 0;
    EXPECT_TRUE(ParseWholeFloating("0.016666666666666666", seconds));
    EXPECT_DOUBLE_EQ(seconds, 1.0 / 60);
}

TEST(ParseNumber, IntegersAreWholeAndInRange) {
    int value = 0;
    EXPECT_TRUE(ParseWhole("42", value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(ParseWhole("42a", value));
    // Eleven digits, more than a 32-bit int can hold.
    EXPECT_FALSE(ParseWhole("99999999999", value));
    EXPECT_FALSE(ParseWhole("", value));
}

}  // namespace
