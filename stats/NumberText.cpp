// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers made into the shortest, rounded, fitted and scientific texts the program writes.
#include "stats/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace NumberText {
namespace {

// Callers reach this only with a non-finite x, so anything that is not NaN is an infinity whose
// sign comes from comparing it with zero.
std::string nonFinite(double x)
{
    if (std::isnan(x)) return "NaN";
    return x > 0 ? "Inf" : "-Inf";
}

// Splits to_chars' scientific output ("-1.2345e+02") into sign, mantissa digits and exponent.
struct Decomposed {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Takes an optional leading '-', then every character before 'e' except the point, so
// "-1.2345e+02" gives negative, digits "12345" and exponent 2. A '+' is dropped because
// std::from_chars does not accept one for integers, and a text without 'e' keeps exponent 0.
Decomposed decompose(std::string_view text)
{
    Decomposed d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.') d.digits += text[i];
    if (i < text.size()) {
        std::string_view exponent = text.substr(i + 1);
        if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
        std::from_chars(exponent.data(), exponent.data() + exponent.size(), d.exponent);
    }
    return d;
}

// Only a text with a point is trimmed, so "100" keeps its zeros, "2.500" becomes "2.5" and "3.000"
// becomes "3".
void dropTrailingZeros(std::string& text)
{
    if (text.find('.') == std::string::npos) return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

// The plain layout of a finite, non-zero number given as its mantissa digits and exponent.
std::string layout(double x, const char* scientificText, std::size_t length)
{
    // The digits come from to_chars' shortest scientific text, so they are the fewest that read
    // back as x.
    const Decomposed d = decompose(std::string_view(scientificText, length));
    std::string out = d.negative ? "-" : "";
    const double magnitude = std::fabs(x);
    const int count = static_cast<int>(d.digits.size());
    // integerDigits is the count of digits before the point: digits "15" with exponent -3 give -2,
    // hence "0.", two zeros and "15", which is "0.0015".
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        const int integerDigits = d.exponent + 1;
        if (integerDigits <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-integerDigits), '0');
            out += d.digits;
        } else if (integerDigits >= count) {
            out += d.digits;
            out.append(static_cast<std::size_t>(integerDigits - count), '0');
        } else {
            out += d.digits.substr(0, static_cast<std::size_t>(integerDigits));
            out += '.';
            out += d.digits.substr(static_cast<std::size_t>(integerDigits));
        }
        return out;
    }
    // Outside the fixed range there is one leading digit and a point only when more digits follow,
    // then the exponent with no padding zeros, as in "1.5e-7".
    out += d.digits[0];
    if (count > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    out += d.exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(d.exponent));
    return out;
}

} // namespace

std::string plain(double x)
{
    if (!std::isfinite(x)) return nonFinite(x);
    // Zero and -0 both return "0" here, where layout would write "0e+0" because zero lies below
    // 1e-6.
    if (x == 0) return "0";
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific).ptr;
    return layout(x, buffer, static_cast<std::size_t>(end - buffer));
}

std::string readable(double x)
{
    if (!std::isfinite(x)) return nonFinite(x);
    if (x == 0) return "0";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific).ptr;
    std::size_t mantissaDigits = 0;
    for (const char* c = buffer; c != end && *c != 'e'; ++c)
        mantissaDigits += (*c >= '0' && *c <= '9');
    // Digits are counted without the sign or point, so at 15 or fewer the shortest text is shown
    // as it is. Otherwise precision 14 gives 15 significant digits: 0.39999999999999997 becomes
    // "4.00000000000000e-01", then "4e-01", then "0.4".
    if (mantissaDigits <= 15) return layout(x, buffer, static_cast<std::size_t>(end - buffer));
    // Round to 15 significant digits and drop the zeros that rounding leaves at the end.
    end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::string mantissa(text.substr(0, e));
    dropTrailingZeros(mantissa);
    const std::string rounded = mantissa + std::string(text.substr(e));
    double value = 0;
    // The rounded text is read back so that layout chooses between fixed and exponent notation by
    // the rounded magnitude, for example when a value just below 1e21 rounds up to it.
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    return layout(value, rounded.data(), rounded.size());
}

std::string shortText(double x)
{
    // substr only cuts, so a shorter text is returned whole: plain(-123.456789) gives "-123.45".
    return plain(x).substr(0, 7);
}

std::string scientific(double x)
{
    if (!std::isfinite(x)) return nonFinite(x);
    // -0 compares equal to 0, so this assignment turns it into +0.
    if (x == 0) x = 0; // no "-0e+0"
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 3).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::string mantissa(text.substr(0, e));
    dropTrailingZeros(mantissa);
    const char sign = text[e + 1];
    std::string_view exponent = text.substr(e + 2);
    // At least one exponent digit stays, so 1 gives "1e+0".
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.remove_prefix(1);
    return mantissa + 'e' + sign + std::string(exponent);
}

std::string pattern(double x)
{
    if (!std::isfinite(x)) return nonFinite(x);
    char buffer[400]; // the largest double has 309 integer digits
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 3).ptr;
    std::string out(buffer, end);
    dropTrailingZeros(out);
    // A small negative such as -0.0004 prints "-0.000", which the trim leaves as "-0".
    if (out == "-0") out = "0";
    return out;
}

std::string integer(std::int64_t n)
{
    return std::to_string(n);
}

std::string readableShort(double x)
{
    return readable(x).substr(0, 7);
}

std::string runningMean(double x)
{
    // Negatives and zero fall below 0.01 and go scientific, so zero reads "0e+0".
    return (x < 0.01 || x > 99000000.0) ? scientific(x) : readableShort(x);
}

std::string runningSpread(double x)
{
    // Zero is kept out of scientific notation, so a spread of none reads "0".
    return ((x < 0.01 && x != 0) || x > 9.9e5) ? scientific(x) : readableShort(x);
}

std::string statistic(double x)
{
    // Between the thresholds, the full readable text is used without the seven-character cut.
    return (x < 0.01 || x > 9.9e5) ? scientific(x) : readable(x);
}

std::string fitted(std::string_view text, std::size_t width)
{
    // The pad guarantees at least ten blanks before resize, so a short text is padded to width and
    // a long one is cut: "1.5" at width 6 gives "1.5" and three blanks.
    std::string out(text);
    out += kColumnPad;
    out.resize(width, ' ');
    return out;
}

std::string fittedNumber(std::string_view text, std::size_t width)
{
    const std::size_t e = text.find('e');
    if (text.size() <= width || e == std::string_view::npos) return fitted(text, width);
    const std::string_view exponent = text.substr(e);
    std::string_view mantissa = text.substr(0, e);
    // The exponent is kept whole and the mantissa gets the width left over: "-2.469e-100" at width
    // 10 keeps "e-100" and cuts the mantissa to "-2.46".
    mantissa = mantissa.substr(0, width > exponent.size() ? width - exponent.size() : 0);
    // A mantissa cut just after its point loses the point: "1.234e-100" at width 7 becomes
    // "1e-100".
    if (mantissa.ends_with('.')) mantissa.remove_suffix(1);
    // Too narrow for even one digit and the exponent: the whole text, past the column.
    if (mantissa.empty() || mantissa == "-") return std::string(text);
    return fitted(std::string(mantissa) + std::string(exponent), width);
}

std::string significant(double x, int digits)
{
    // A non-finite x goes to plain for its "NaN", "Inf" or "-Inf" rather than printf's spellings.
    if (!std::isfinite(x)) return plain(x);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
    return buffer;
}

std::string significantFromLog(double logx, int digits)
{
    if (std::isnan(logx)) return "NaN";
    if (std::isinf(logx)) return logx > 0 ? "Inf" : "0";
    // Within the normal doubles the power itself, rounded once.
    if (std::fabs(logx) < 700) return significant(std::exp(logx), digits);
    // Past 700 the power is written from its base-10 logarithm: the floor gives the exponent and
    // 10 raised to the rest gives a mantissa in [1, 10). For example, log10x 1000.5 gives
    // "3.162e+1000" at four digits.
    const double log10x = logx / std::log(10.0);
    // From 1e15 on the logarithm has no digits left for the mantissa: the power of ten alone.
    if (std::fabs(log10x) >= 1e15) return "10^" + significant(log10x, digits);
    double exponent = std::floor(log10x);
    std::string mantissa = significant(std::pow(10.0, log10x - exponent), digits);
    // A fraction near 1 can round to "10", so "10e+999" becomes "1e+1000".
    if (mantissa == "10") { // rounded up to the next power
        mantissa = "1";
        exponent += 1;
    }
    char buffer[64];
    // The format always writes the exponent's sign, and |log10x| here is above 300, so there are
    // at least three digits.
    std::snprintf(buffer, sizeof buffer, "e%+03.0f", exponent);
    return mantissa + buffer;
}

std::string tick(double v, double step, bool fixed)
{
    // A value within a billionth of a step of zero is zero, so rounding residue on an axis that
    // crosses 0 reads "0".
    if (v == 0 || std::fabs(v) < step * 1e-9) return "0";
    if (!std::isfinite(v)) return plain(v);
    // The distance to the next double away from zero.
    const double a = std::fabs(v);
    const double ulp =
        a >= DBL_MIN ? std::ldexp(1.0, std::ilogb(a) - DBL_MANT_DIG + 1) : DBL_TRUE_MIN;
    // The tolerance is a thousandth of the step but never less than four ulps, so a step finer
    // than v's resolution still ends the search.
    const double tolerance = std::max(step * 1e-3, 4 * ulp);
    char text[400];
    int digits = 1;
    // Tries 1 to 16 significant digits and stops at the first whose text reads back within the
    // tolerance, otherwise ending at 17. For v 0.25 with step 0.05, one digit reads 0.3, which is
    // off by 0.05, and two digits read 0.25.
    for (; digits < 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
        if (std::fabs(std::strtod(text, nullptr) - v) <= tolerance) break;
    }
    if (fixed) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
        // Decimals are digits - 1 minus the decimal exponent, and never below 0: 0.25 with two
        // digits gets 2 decimals, and 1500 with two digits gets none.
        std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), v);
        return text;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    // "2e-05" reads "2e-5".
    std::string s = text;
    const std::size_t e = s.find('e');
    // Zeros after the exponent sign are removed, but the last digit is kept: "e-05" becomes "e-5"
    // and "e+00" becomes "e+0".
    std::size_t zeros = e + 2;
    while (zeros < s.size() - 1 && s[zeros] == '0')
        ++zeros;
    s.erase(e + 2, zeros - (e + 2));
    return s;
}

} // namespace NumberText
