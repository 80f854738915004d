// SPDX-License-Identifier: GPL-3.0-or-later
// A pasted text cut at its separators, with the decimal comma read where the system uses it.
#include "stats/PastedText.h"

#include "stats/TextToNumber.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isCellSeparator(char c)
{
    // A comma is not a cell separator: commas are split within each cell afterwards, so a
    // decimal-comma cell can first be kept whole.
    return c == '\t' || c == ';' || c == ' ';
}

// A cell that reads as one number written with a decimal comma: "4,1", "-12,58".
bool decimalCommaCell(std::string_view cell)
{
    // True for exactly one comma with a digit on both sides: "4,1" counts, while "1,2,3", "4," and
    // ",5" do not.
    const std::size_t comma = cell.find(',');
    return comma != std::string_view::npos && cell.find(',', comma + 1) == std::string_view::npos &&
           comma > 0 && comma + 1 < cell.size() && isDigit(cell[comma - 1]) &&
           isDigit(cell[comma + 1]);
}

std::string_view trimmedBlanks(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}
} // namespace

PastedText splitPastedText(std::string_view text, bool decimalComma)
{
    PastedText result;
    std::size_t linesWithValues = 0;
    std::size_t nonBlankLines = 0;
    std::string_view headerLine;
    bool headedColumn = false;
    bool wideLine = false;
    std::size_t start = 0;
    // The <= lets a text that is empty or ends on a line break run once more for its last, empty
    // line, and the end test below stops the loop. CR and LF are each a break, so the empty line
    // between them adds no piece.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        else
            result.lineBreak = true;
        const std::string_view line = text.substr(start, end - start);
        const std::string_view trimmed = trimmedBlanks(line);
        // A line of one number with a decimal comma: the number where the comma is the decimal
        // mark, else a mistake that must not become two values.
        if (!decimalComma && decimalCommaCell(trimmed) &&
            trimmed.find_first_of("\t; ") == std::string_view::npos && !result.decimalCommas) {
            // Only the first such line is recorded.
            result.decimalCommas = true;
            result.decimalCommaCell = trimmed;
        }
        // A column with its header: one cell a line, the first not a number, the others numbers.
        if (!trimmed.empty()) {
            const bool oneCell = trimmed.find_first_of("\t;") == std::string_view::npos;
            // The first non-blank line is the header candidate. "Weight\n71\n80" stays a headed
            // column, while a number or a second cell on any line ends that.
            if (headerLine.empty() && nonBlankLines == 0) {
                headerLine = trimmed;
                headedColumn = oneCell && !pastedNumber(trimmed, decimalComma);
            } else {
                headedColumn = headedColumn && oneCell && pastedNumber(trimmed, decimalComma);
            }
            ++nonBlankLines;
        }
        std::size_t onLine = 0;
        std::size_t cellStart = 0;
        for (std::size_t i = 0; i <= line.size(); ++i) {
            // The cell ends at a tab, semicolon or blank, and i equal to the line's size closes
            // the last cell.
            if (i < line.size() && !isCellSeparator(line[i])) continue;
            std::string_view cell = line.substr(cellStart, i - cellStart);
            cellStart = i + 1;
            if (decimalComma && decimalCommaCell(cell)) {
                result.pieces.push_back(cell);
                ++onLine;
                continue;
            }
            std::size_t pieceStart = 0;
            for (std::size_t k = 0; k <= cell.size(); ++k) {
                if (k < cell.size() && cell[k] != ',') continue;
                // Empty pieces are dropped, so ",," or a run of separators adds nothing.
                if (k > pieceStart) {
                    result.pieces.push_back(cell.substr(pieceStart, k - pieceStart));
                    ++onLine;
                }
                pieceStart = k + 1;
            }
        }
        if (onLine > 0) ++linesWithValues;
        if (onLine > 1) wideLine = true;
        if (end == text.size()) break;
        start = end + 1;
    }
    // "1 2\n3 4" is a block; "1\n2\n3" has no wide line and no header, so it is not.
    result.block = (linesWithValues >= 2 && wideLine) || (headedColumn && nonBlankLines >= 2);
    return result;
}

std::size_t lineOf(std::string_view text, std::string_view piece)
{
    // The piece must be a view into text; its offset is clamped to the text's bounds.
    const auto end = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
        0, std::min<std::ptrdiff_t>(piece.data() - text.data(),
                                    static_cast<std::ptrdiff_t>(text.size()))));
    std::size_t line = 1;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

std::optional<double> pastedNumber(std::string_view piece, bool decimalComma)
{
    if (decimalComma && piece.find(',') != std::string_view::npos) {
        std::string point(piece);
        // Only the first comma becomes a point: "4,1" reads as 4.1.
        point[point.find(',')] = '.';
        return parseWholeNumber(point);
    }
    return parseWholeNumber(piece);
}
