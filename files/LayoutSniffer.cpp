// SPDX-License-Identifier: GPL-3.0-or-later
// LayoutSniffer: tells an import's layout from its first lines.
#include "files/LayoutSniffer.h"

#include "files/ResultsReader.h"

using namespace TableRules;

namespace TableRules {

FieldFormat formatFor(char separator)
{
    // With semicolons (and, until the cells say otherwise, tabs and blanks) a comma inside a
    // number is its decimal mark; with commas it cannot be.
    return {separator, separator != ',', true};
}

// A first line that names two or more columns: at least two fields with a name, none of them a
// number written as such.
bool namesColumns(const FieldSplitter& line)
{
    if (line.fields() < 2) return false;
    std::size_t names = 0;
    for (const ImportCell& cell : line.cells()) {
        if (cell.kind == ImportCell::Number && !cell.quoted) return false;
        if (cell.kind != ImportCell::Empty) ++names;
    }
    return names >= 2 && !line.numbersPastKept();
}

// A row under a header of width fields: a number and two cells or more, no wider than the header
// (or one wider, for row names); the first row fills the header, so that a title line over a
// table is no header of it. Under a header of one column: one number alone. With blanks between
// the cells, a comma or semicolon is not part of one (a pair's value line "1,2" under a label of
// two words).
bool rowUnder(const FieldSplitter& row, std::size_t width, bool first, char separator)
{
    const bool fits = width == 1
                          ? row.numbers() == 1 && row.cellCount() == 1
                          : row.numbers() > 0 && row.cellCount() >= 2 &&
                                row.fields() <= width + 1 && (!first || row.cellCount() >= width);
    if (!fits) return false;
    if (separator == ' ')
        for (const ImportCell& cell : row.cells())
            if (cell.kind == ImportCell::Other &&
                cell.text.find_first_of(",;") != std::string::npos)
                return false;
    return true;
}

} // namespace TableRules

namespace {

// A first line that names one column: one field however it is split (blanks inside quotes
// only), not a number written as such.
bool namesOneColumn(const FieldSplitter (&splitters)[4])
{
    for (const FieldSplitter& splitter : splitters)
        if (splitter.fields() != 1 || splitter.cells().empty()) return false;
    const ImportCell& cell = splitters[3].cells().front();
    return cell.kind == ImportCell::Other || (cell.kind == ImportCell::Number && cell.quoted);
}

} // namespace

void LayoutSniffer::lineHead(std::string_view head)
{
    if (m_decided) return;
    for (std::size_t i = 0; i < 4; ++i) {
        m_splitters[i].start(formatFor(kSeparators[i]), kTableColumns, false, true);
        m_splitters[i].feed(head);
    }
    if (m_headerWidth > 0) {
        m_row.start(m_format.fields, kTableColumns, false, true);
        m_row.feed(head);
    }
}

void LayoutSniffer::linePart(std::string_view part)
{
    if (m_decided) return;
    for (FieldSplitter& splitter : m_splitters)
        splitter.feed(part);
    if (m_headerWidth > 0) m_row.feed(part);
}

void LayoutSniffer::lineEnd(const ScannedLine& line)
{
    if (m_decided) return;
    ++m_lines;
    for (FieldSplitter& splitter : m_splitters)
        splitter.end();
    if (m_headerWidth > 0) m_row.end();
    if (m_lines == 1) {
        m_maybeResults = line.complete && ResultsReader::firstLine(line.head);
    } else if (m_lines == 2 && m_maybeResults) {
        if (line.complete && ResultsReader::secondLine(line.head)) {
            decide(ImportLayout::Results);
            return;
        }
        m_maybeResults = false;
    }
    if (line.blank) return;
    ++m_nonBlank;
    if (m_headerWidth > 0) {
        if (rowUnder(m_row, m_headerWidth, m_rows == 0, m_format.fields.separator)) {
            // Two or more named columns over a row that fills them: a table, wherever it
            // stands. One column needs two rows, or a name between quotes.
            if (++m_rows == 2 || m_headerWidth > 1) decide(ImportLayout::Table);
            return;
        }
        // Not a header after all; this line may be one.
        m_headerWidth = 0;
        m_rows = 0;
    }
    if (line.number > kMaxLinesAbove + 1) {
        decide(ImportLayout::Pairs);
        return;
    }
    // The separator is the first of tab, semicolon and comma that the line holds outside
    // quotes; blanks only when it holds none of them.
    std::size_t chosen = 3;
    for (std::size_t i = 0; i < 3; ++i)
        if (m_splitters[i].sawSeparator()) {
            chosen = i;
            break;
        }
    if (namesColumns(m_splitters[chosen])) {
        m_format.fields = formatFor(kSeparators[chosen]);
        m_headerWidth = m_splitters[chosen].fields();
        m_quotedHeader = false;
    } else if (m_nonBlank == 1 && namesOneColumn(m_splitters)) {
        // One column only from the first line: a name over numbers below other lines is a
        // pair's label.
        m_format.fields = formatFor(',');
        m_headerWidth = 1;
        m_quotedHeader = m_splitters[3].cells().front().quoted;
    } else {
        return;
    }
    m_format.header = true;
    m_format.skipLines = line.number - 1;
}

void LayoutSniffer::finish()
{
    if (!m_decided)
        // Over one number, a name is a pair's label, unless it is quoted as tables quote it.
        decide(m_headerWidth > 0 && m_rows > 0 &&
                       (m_headerWidth > 1 || m_rows > 1 || m_quotedHeader)
                   ? ImportLayout::Table
                   : ImportLayout::Pairs);
}

void LayoutSniffer::decide(ImportLayout layout)
{
    m_decided = true;
    m_layout = layout;
}
