// SPDX-License-Identifier: GPL-3.0-or-later
// TableSurvey: reads a table whole to say what it holds, column by column, before it is read, and
// finds the header of a pasted block of cells.
#pragma once

#include "files/ColumnsReader.h"
#include "files/LayoutSniffer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a table holds, column by column, read whole: enough to choose how to read it and to show
// it before it is read.
struct ColumnSurvey {
    std::string name;                     // the header's text ("" when none)
    std::size_t numbers = 0;              // cells that are numbers
    std::size_t unquotedNumbers = 0;      // of them, not between quotes
    std::size_t others = 0;               // cells that are neither empty nor a number
    std::size_t longOthers = 0;           // of them, longer than a short missing-value mark
    std::vector<std::string> labels;      // distinct texts that are not empty, in order, a few
    std::vector<std::size_t> labelCounts; // the cells of each of them
    bool moreLabels = false;              // more distinct texts than kept
    std::size_t wholeNumbers = 0;         // number cells that hold a whole number
};

struct TableSurvey {
    bool table = false; // every data row fits the header
    TableFormat format;
    bool rowNames = false; // column 0 holds row names
    std::size_t rows = 0;  // data rows that are not blank
    std::vector<ColumnSurvey> columns;
    // The header (when there is one) and the first data rows, their cells' texts.
    std::vector<std::vector<std::string>> firstRows;
    // The lines above the table (format.skipLines of them, at most kMaxSkippedLines), their
    // cells' texts, and whether one of them holds numbers only, as a pair's value line does.
    std::vector<std::vector<std::string>> linesAbove;
    bool numbersAbove = false;
    // Data rows without a number that hold a text other than a missing-value mark ("NA"), as a
    // pair's label line does.
    std::size_t textRows = 0;
    std::size_t decimalCommaCells = 0; // cells that read as numbers with a decimal comma only
    std::size_t decimalPointCells = 0; // number cells written with a point

    static constexpr std::size_t kShownRows = 50;
    static constexpr std::size_t kKeptLabels = 101;
};

// Reads a table whole to survey it. A table candidate from a file (header true) must fit its
// header; a pasted block (header decided here from its first row) always counts.
TableSurvey surveyTable(std::string_view text, const TableFormat& format);
// The same with the format's decimal mark kept as it is, as a user chose it.
TableSurvey surveyOnce(std::string_view text, const TableFormat& format);
// The format of a pasted block of cells: its separator, the lines above its header (a header
// found as a file's is, with the block's separator) and whether it has a header (else, whether
// its first row is one: a row without a number). A text of one cell a line (a column with its
// header) is split at tabs only, so that a name may hold blanks.
TableFormat pastedBlockFormat(std::string_view text);
// Whether the first line of a table below skipLines lines names its columns: it holds no number
// and some text.
bool headerBelow(std::string_view text, const FieldFormat& fields, std::size_t skipLines);
