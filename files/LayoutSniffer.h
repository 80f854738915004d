// SPDX-License-Identifier: GPL-3.0-or-later
// LayoutSniffer: tells an import's layout (pairs, a saved results file, a table) from its first
// lines, and the rules of a table's header and rows that the survey shares.
#pragma once

#include "files/ColumnsReader.h"
#include "files/LineScanner.h"

#include <cstddef>
#include <string_view>

// The layouts of an import, told apart by the first lines of a file:
// - a saved results file begins with the lines "Group number 1" and "Data values";
// - a table: its header names two or more columns (fields that are not numbers, separated by
//   tabs, semicolons, commas or blanks, text maybe between double quotes) and the next line
//   holds numbers and fills the header, and no line is wider than the header (one field more on
//   every line is a column of row names, as R's write.table writes); or its header names one
//   column and the next lines (two or more, or one under a name between quotes) each hold one
//   number alone. The header need not be the first line: lines above it (a title, notes; at
//   most kMaxLinesAbove) are no part of the table. A table is read as columns or as a long
//   table, which the user chooses in a preview;
// - anything else is pairs of a label line and a value line.
enum class ImportLayout { Pairs, Results, Table };

// The most lines above a table's header that the sniffer looks past, and that the preview lets
// the user skip.
inline constexpr std::size_t kMaxLinesAbove = 20;
inline constexpr std::size_t kMaxSkippedLines = 100;

// Decides the layout from the first lines as they arrive; a table candidate must still be
// checked whole (surveyTable) before it counts as one.
class LayoutSniffer : public LineScanner::Reader {
public:
    void lineHead(std::string_view head) override;
    void linePart(std::string_view part) override;
    void lineEnd(const ScannedLine& line) override;
    // The end of the file came before a decision.
    void finish();

    bool decided() const { return m_decided; }
    ImportLayout layout() const { return m_layout; }
    const TableFormat& format() const { return m_format; }

private:
    void decide(ImportLayout layout);

    bool m_decided = false;
    ImportLayout m_layout = ImportLayout::Pairs;
    TableFormat m_format;
    std::size_t m_lines = 0; // lines ended
    bool m_maybeResults = false;
    std::size_t m_headerWidth = 0;
    bool m_quotedHeader = false;  // one column, its name between quotes
    std::size_t m_rows = 0;       // data rows seen
    std::size_t m_nonBlank = 0;   // lines ended that are not blank
    FieldSplitter m_splitters[4]; // tab, semicolon, comma, blanks: the first line
    FieldSplitter m_row;          // a data row
};

// A table's cells and rows, as the sniffer and the survey read them.
namespace TableRules {
inline constexpr char kSeparators[4] = {'\t', ';', ',', ' '};
// The fields of a table with that separator.
FieldFormat formatFor(char separator);
// A first line that names two or more columns.
bool namesColumns(const FieldSplitter& line);
// A row under a header of width fields (the first row under it when first).
bool rowUnder(const FieldSplitter& row, std::size_t width, bool first, char separator);
} // namespace TableRules
