// SPDX-License-Identifier: GPL-3.0-or-later
// Any text: the conversion finds a number or none, never reads past the text, and every finite
// number it finds reads back from its own plain number text. A text accepted as one whole number
// (as Return and a paste accept it) is exactly one number by the grammar below, and its value is
// the finite double that the C library reads from it; a text that the grammar allows and whose
// value is a finite double (not a non-zero number rounded to 0) is never refused. A paste is cut
// into non-empty pieces free of separators that together hold every other character, in order.
#include "stats/NumberText.h"
#include "stats/PastedText.h"
#include "stats/TextToNumber.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// The whole-number grammar, written out on its own: blanks (space, tab) around; a sign '+', '-'
// or U+2212; digits with at most one point and at least one digit; an exponent 'e' or 'E' with an
// optional sign and at least one digit. Gives the number in ASCII for strtod, and whether any
// mantissa digit is not 0.
std::optional<std::string> spelled(std::string_view t, bool& nonZero)
{
    const std::size_t first = t.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    t = t.substr(first, t.find_last_not_of(" \t") - first + 1);
    std::string s(t);
    if (s.starts_with("\xE2\x88\x92")) s.replace(0, 3, "-");
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    std::size_t digits = 0;
    nonZero = false;
    for (bool point = false; i < s.size(); ++i) {
        if (s[i] == '.' && !point) {
            point = true;
            continue;
        }
        if (!digit(s[i])) break;
        ++digits;
        nonZero = nonZero || s[i] != '0';
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponentDigits = i;
        while (i < s.size() && digit(s[i]))
            ++i;
        if (i == exponentDigits) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return s;
}

bool separator(char c)
{
    return c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ';' || c == ' ';
}

void checkWholeNumber(std::string_view text)
{
    const std::optional<double> whole = parseWholeNumber(text);
    bool nonZero = false;
    const std::optional<std::string> ascii = spelled(text, nonZero);
    if (whole && (!ascii || !std::isfinite(*whole))) std::abort();
    if (!ascii) return;
    const double expected = std::strtod(ascii->c_str(), nullptr);
    const bool storable = std::isfinite(expected) && (expected != 0 || !nonZero);
    if (whole.has_value() != storable) std::abort();
    if (whole && (*whole != expected || std::signbit(*whole) != std::signbit(expected)))
        std::abort();
}

void checkPaste(std::string_view text)
{
    const PastedText pasted = splitPastedText(text);
    std::string kept;
    for (const char c : text)
        if (!separator(c)) kept += c;
    std::string joined;
    const char* end = text.data();
    for (const std::string_view piece : pasted.pieces) {
        if (piece.empty() || piece.data() < end ||
            piece.data() + piece.size() > text.data() + text.size())
            std::abort();
        for (const char c : piece)
            if (separator(c)) std::abort();
        end = piece.data() + piece.size();
        joined += piece;
        checkWholeNumber(piece);
    }
    if (joined != kept) std::abort();
    if (pasted.lineBreak != (text.find_first_of("\r\n") != std::string_view::npos)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedNumber parsed = parseNumber(text);
    if (!parsed.found && parsed.value != 0) std::abort();
    if (std::isnan(parsed.value)) std::abort();
    truncateToInt64(parsed.value);
    if (std::isfinite(parsed.value)) {
        const ParsedNumber again = parseNumber(NumberText::plain(parsed.value));
        if (!again.found || again.value != parsed.value) std::abort();
    }
    NumberText::scientific(parsed.value);
    NumberText::pattern(parsed.value);
    NumberText::statistic(parsed.value);
    checkWholeNumber(text);
    checkPaste(text);
    return 0;
}
