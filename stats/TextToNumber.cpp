// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal number read from the start of a text, correctly rounded.
#include "stats/TextToNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Only ASCII '0' to '9' count as digits; there is no locale and no cast of a signed char.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal exponent of the leading non-zero digit, used only to tell overflow from underflow
// when the exact value lies outside the range of a double.
long long leadingExponent(std::string_view mantissa, long long exponent)
{
    const std::size_t point = mantissa.find('.');
    const std::size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.' || mantissa[i] == '0') continue;
        // Digits before the point count down from integerDigits - 1, and digits after it count -1,
        // -2 and so on. For mantissa "0.001" with exponent -400, the '1' at index 4 sits at -(4 -
        // 1) = -3, giving -403, which reads as an underflow to 0. "12" with exponent 400 gives 1 +
        // 400 and reads as infinity.
        const long long position = i < integerDigits ? static_cast<long long>(integerDigits - 1 - i)
                                                     : -static_cast<long long>(i - integerDigits);
        return position + exponent;
    }
    return 0;
}

} // namespace

ParsedNumber parseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // The sign is taken here rather than by from_chars, which does not accept '+'; the value is
    // negated at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // start lies past the sign, so the characters handed to from_chars begin with a digit or the
    // point.
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone point, a bare sign or no digits at all is no number: found stays false and value
    // stays 0.
    if (digits == 0) return {};
    const std::size_t mantissaEnd = i;

    long long exponent = 0;
    // An 'e' with no digits after it, as in "5e" or "5e+", is not part of the number: i stays at
    // mantissaEnd and the number ends before the 'e'.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j)
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[j] - '0');
            if (exponentNegative) exponent = -exponent;
            i = j;
        }
    }

    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // On result_out_of_range, from_chars leaves value unchanged, so the result is chosen here by
    // the order of magnitude: infinity at or above 10^0, otherwise 0.
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view mantissa = text.substr(start, mantissaEnd - start);
        value = leadingExponent(mantissa, exponent) >= 0 ? std::numeric_limits<double>::infinity()
                                                         : 0.0;
    }
    // found is true whenever there was at least one digit, even when the value is 0 or infinite.
    return {negative ? -value : value, true};
}

std::optional<double> parseWholeNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    // U+2212 is tested before the ASCII signs, and only one sign is taken. "−-5" leaves "-5",
    // whose '-' ends the digit loop with no digits, so it is refused.
    constexpr std::string_view unicodeMinus = "\xE2\x88\x92";
    if (text.starts_with(unicodeMinus)) {
        negative = true;
        text.remove_prefix(unicodeMinus.size());
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    std::size_t i = 0;
    bool nonZeroDigit = false;
    std::size_t digits = 0;
    bool point = false;
    // A second point ends the loop like any other character. "1.2.3" stops at the second '.',
    // which is not an exponent letter, so it is refused.
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++digits;
            nonZeroDigit = nonZeroDigit || text[i] != '0';
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentStart = j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        // The exponent needs at least one digit and must end the text: "1e", "1e+" and "1e5x" are
        // refused.
        if (j == exponentStart || j != text.size()) return std::nullopt;
    }

    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars gets the already checked text without its sign; a range error or not reading all
    // of it means refusal.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    // nonZeroDigit tells a typed zero such as "0.000", which is accepted, from a non-zero number
    // that came back as 0, which is refused.
    if (!std::isfinite(value) || (nonZeroDigit && value == 0)) return std::nullopt;
    return negative ? -value : value;
}

std::int64_t truncateToInt64(double value)
{
    // 2^63 is exact in a double while the int64 maximum is 2^63 - 1, so values >= 2^63 saturate.
    // -2^63 is exact and in range, so only values below it saturate. Infinities go to the limits,
    // and every other value truncates into range before the cast.
    constexpr double twoTo63 = 9223372036854775808.0;
    if (std::isnan(value)) return 0;
    if (value >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (value < -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(value));
}
