// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ColumnsReader.h"
#include "files/ImportReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// The format of a pasted block of cells: its separator, the lines above its header (a header
// found as a file's is, with the block's separator) and whether it has a header (else, whether
// its first row is one: a row without a number). A text of one cell a line (a column with its
// header) is split at tabs only, so that a name may hold blanks.
TableFormat pastedBlockFormat(std::string_view text);
// Whether the first line of a table below skipLines lines names its columns: it holds no number
// and some text.
bool headerBelow(std::string_view text, const FieldFormat& fields, std::size_t skipLines);

// How to read a table, as the preview offers it.
struct ImportOptions {
    enum class Layout { Columns, LongTable, Pairs } layout = Layout::Columns;
    TableFormat format;
    std::vector<std::size_t> columns; // columns layout: the columns (from 0) that become groups
    std::size_t valueColumn = 0;      // long table
    std::size_t groupColumn = 1;
};

// What the preview shows of a group that will be stored.
struct PreviewGroup {
    std::string name; // as the store will name it ("" for the default)
    std::size_t n = 0;
    std::vector<double> firstValues;
};

// A table to be imported, before the user has said how: its survey, the options offered and the
// groups they give. Pure, so that the dialog and the tests drive the same model.
class ImportPreview {
public:
    // text: the whole table. fromFile: a file's table (the pairs layout is offered too).
    ImportPreview(std::string text, const TableFormat& format, bool fromFile, std::size_t maxValues,
                  std::size_t maxGroups);

    const TableSurvey& survey() const { return m_survey; }
    bool fromFile() const { return m_fromFile; }
    const std::string& text() const { return m_text; }
    std::size_t maxValues() const { return m_maxValues; }
    std::size_t maxGroups() const { return m_maxGroups; }

    // The number the first group will be stored under, for the default names shown, and the
    // groups the store still has room for.
    std::int64_t firstGroupNumber = 1;
    std::size_t roomForGroups = 100;
    // What is imported, as the preview names it: a file's name, or empty for pasted cells.
    std::string sourceName;

    // A spreadsheet's sheets, each a name and the text of its table (SheetTable); the preview
    // shows the one chosen (from 0), whose text is this preview's. A sheet chosen is read
    // afresh, with the choices a new preview would offer.
    struct Sheet {
        std::string name;
        std::string text;
    };
    void setSheets(std::vector<Sheet> sheets, std::size_t chosen);
    const std::vector<Sheet>& sheets() const { return m_sheets; }
    std::size_t sheet() const { return m_sheet; }
    void setSheet(std::size_t sheet);

    const ImportOptions& options() const { return m_options; }
    void setLayout(ImportOptions::Layout layout);
    void setColumns(std::vector<std::size_t> columns);
    void setValueColumn(std::size_t column);
    void setGroupColumn(std::size_t column);
    // The decimal mark of a table with tabs, semicolons or blanks between its cells; surveys it
    // again.
    void setDecimalComma(bool comma);
    // The lines above the table that are not read (at most kMaxSkippedLines); the first line
    // below them is the header when it holds no number. Surveys it again and offers the columns
    // anew.
    void setSkipLines(std::size_t lines);
    std::size_t skipLines() const { return m_options.format.skipLines; }

    // The columns a user may choose from: every column with a cell, by name ("Column 3" for a
    // column without one), the row names aside.
    std::vector<std::size_t> choosableColumns() const;
    std::string columnName(std::size_t column) const;
    std::string separatorName() const;   // "tab", "semicolon", "comma", "blanks"
    std::string decimalMarkName() const; // "point", "comma"
    std::string layoutName() const;

    // The groups the current options give, and the one message the import would end with.
    struct Outcome {
        std::vector<PreviewGroup> groups;
        std::string notes;
        // Where these options read no group: the layout that would, and how many groups it
        // reads ("Read as a long table, it gives 5 groups."); empty when none would.
        std::string otherLayout;
    };
    Outcome outcome() const;
    // Reads the table with the current options.
    std::vector<ImportItem> read(ImportReport& report) const;

    static constexpr std::size_t kShownValues = 5;

private:
    void chooseDefaults();
    ImportOptions defaultOptions() const;
    std::vector<ImportItem> readWith(const ImportOptions& options, ImportReport& report) const;
    // A file that reads cleanly as pairs, with rows of text among the table's rows or lines of
    // numbers above it, starts as pairs.
    void preferPairs();
    std::size_t groupsWith(const ImportOptions& options) const;

    std::string m_text;
    bool m_fromFile;
    std::size_t m_maxValues;
    std::size_t m_maxGroups;
    TableSurvey m_survey;
    ImportOptions m_options;
    std::vector<Sheet> m_sheets; // the chosen one's text is m_text
    std::size_t m_sheet = 0;
};

// A whole import text read as the import reads a file, a table as the preview first offers it:
// the layout, the items and what was not read. The text is fed in pieces of step bytes (0: at
// once), as a stream delivers it.
struct ImportRead {
    ImportLayout layout = ImportLayout::Pairs;
    std::vector<ImportItem> items;
    ImportReport report;
};
ImportRead readImport(std::string_view text, std::size_t maxValues, std::size_t maxGroups,
                      std::size_t step = 0);
