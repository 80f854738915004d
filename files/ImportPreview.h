// SPDX-License-Identifier: GPL-3.0-or-later
// ImportPreview: the model of a table's preview: the ways to read it that are offered, the groups
// each gives, and the table read as the user chose. Pure, so that the dialog and the tests drive
// the same model.
#pragma once

#include "files/ImportReader.h"
#include "files/TableSurvey.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
