// SPDX-License-Identifier: GPL-3.0-or-later
// Every number the program shows, saves or prints, as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every number the program shows, saves or prints becomes text through these functions.
namespace NumberText {

// Shortest decimal text that reads back as the same double: fixed notation for
// 1e-6 <= |x| < 1e21, otherwise "1.5e-7" style; "NaN", "Inf", "-Inf"; always a point.
std::string plain(double x);
// A computed number for reading: plain(x) when that has at most 15 significant digits, else x
// rounded to 15 significant digits in the same layout, so binary noise (0.39999999999999997)
// never shows. Typed and imported values use plain(x), which reads back exactly.
std::string readable(double x);
// The first 7 characters of plain(x), cut, not rounded.
std::string shortText(double x);
// The first 7 characters of readable(x), cut, not rounded.
std::string readableShort(double x);
// Pattern "#.###e+": one digit, at most 3 rounded decimals, 'e', sign, exponent digits.
std::string scientific(double x);
// Patterns "###.###" and "##.###": at most 3 rounded decimals, all integer digits.
std::string pattern(double x);
// Decimal digits of a whole number, with a leading '-' when negative.
std::string integer(std::int64_t n);

// The threshold rules for statistics; their non-scientific texts are readable ones.
std::string runningMean(double x);
std::string runningSpread(double x);
std::string statistic(double x);

// At most digits significant digits, "%g" style ("0.0501", "1.5e+17"); "NaN", "Inf", "-Inf".
std::string significant(double x, int digits);
// e^logx as significant(e^logx, digits) writes it, also beyond the range of a double
// ("3.162e+1000"), and as a power of ten once the exponent reaches 1e15 ("10^1.575e+19"); "Inf"
// and "0" for infinite logarithms, "NaN" for NaN.
std::string significantFromLog(double logx, int digits);
// An axis tick: as few digits as tell v within a thousandth of step; fixed decimals, or
// "1.5e+17" style with no leading zeros in the exponent ("2e-5"); never cut.
std::string tick(double v, double step, bool fixed);

// The ten-blank column pad, and a text padded with it and cut to width characters.
inline constexpr std::string_view kColumnPad = "          ";
std::string fitted(std::string_view text, std::size_t width);
// A number text fitted the same way, except that a scientific text too wide for the column loses
// mantissa digits, never its exponent: cutting "-2.469e-100" to "-2.469e-10" would change the
// number a thousandfold.
std::string fittedNumber(std::string_view text, std::size_t width);

} // namespace NumberText
