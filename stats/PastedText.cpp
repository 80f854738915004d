#include "stats/PastedText.h"

namespace {
bool isSeparator(char c)
{
    return c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ';' || c == ' ';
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
    return result;
}
