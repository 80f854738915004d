#include "stats/PastedText.h"

namespace {
bool isSeparator(char c)
{
    return c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ';' || c == ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A line that reads as one number written with a decimal comma: "4,1", "-12,58".
bool decimalCommaLine(std::string_view line)
{
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    const std::size_t comma = line.find(',');
    return comma != std::string_view::npos && line.find(',', comma + 1) == std::string_view::npos &&
           line.find_first_of("\t; ") == std::string_view::npos && comma > 0 &&
           comma + 1 < line.size() && isDigit(line[comma - 1]) && isDigit(line[comma + 1]);
}

bool decimalCommaColumn(std::string_view text)
{
    bool any = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.find_first_not_of(' ') != std::string_view::npos) {
            if (!decimalCommaLine(line)) return false;
            any = true;
        }
        start = end + 1;
    }
    return any;
}
} // namespace

PastedText splitPastedText(std::string_view text)
{
    PastedText result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        if (i < text.size() && (text[i] == '\n' || text[i] == '\r')) result.lineBreak = true;
        if (i > start) result.pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    result.decimalCommas = result.lineBreak && decimalCommaColumn(text);
    return result;
}
