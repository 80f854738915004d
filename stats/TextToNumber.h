// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal number read from the start of a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct ParsedNumber {
    double value = 0; // 0 when no number was found
    bool found = false;
};

// Reads the decimal number at the start of a text: leading blanks and tabs, an optional sign,
// digits with an optional fraction (".5" and "5." count) and an optional exponent. Correctly
// rounded; too large for a double gives an infinity. No hexadecimal, "inf" or "nan" words.
ParsedNumber parseNumber(std::string_view text);
inline double textToNumber(std::string_view text)
{
    return parseNumber(text).value;
}

// The whole text as one well-formed number, or nothing: blanks and tabs around it; an optional
// sign ('+', '-' or the Unicode minus U+2212 in UTF-8); digits with at most one point and at least
// one digit; an optional exponent with at least one digit. A value that is not a finite double,
// or a non-zero number that would read as 0, is refused: it could not be stored as typed.
std::optional<double> parseWholeNumber(std::string_view text);

// Truncation toward zero that saturates at the 64-bit limits; not-a-number gives 0.
std::int64_t truncateToInt64(double value);
inline std::int64_t textToInteger(std::string_view text)
{
    return truncateToInt64(textToNumber(text));
}
