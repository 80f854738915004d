// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet's sheet made into the text of a table, its cell references and dates.
#pragma once

#include "files/ColumnsReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A sheet of a spreadsheet file as the import reads it: rows of cells made into the text of a
// table, so that the preview and the table readers read a sheet as they read a CSV file. Each
// row of the sheet is one line of the text, numbered as the sheet numbers it (row 1 is line 1,
// an empty row an empty line), each column one field. A number cell is the double its stored
// text reads as, written as the shortest text of that double; every other cell (text, a date, an
// error, a boolean) is written between quotes, and quoted fields of a sheet are never numbers.
class SheetTable {
public:
    enum class Status { Fine, OutOfOrder, TooManyRows, TooManyColumns, TooLarge };

    // maxBytes: the most text the table may make (what is left of the file's share).
    explicit SheetTable(std::size_t maxBytes = kMaxBytes)
        : m_maxBytes(maxBytes)
    {
    }

    // Cells arrive row by row, left to right, rows and columns counted from 1; repeat: the same
    // cell that many times to the right (a spreadsheet writes a run of equal cells once).
    Status addNumber(std::size_t row, std::size_t column, std::string_view text,
                     std::size_t repeat = 1);
    Status addText(std::size_t row, std::size_t column, std::string_view text,
                   std::size_t repeat = 1);

    // A cell was added.
    bool holdsCells() const { return m_cells > 0; }
    std::string take() { return std::move(m_text); }

    // The most rows and columns read: far more than any table that fits the store (a long
    // table of 100 groups of 100 values is 10,000 rows; 100 groups are 100 columns).
    static constexpr std::size_t kMaxRows = 100'000;
    static constexpr std::size_t kMaxColumns = kTableColumns;
    // The most text the sheets of a file make, as for a table read from a text file.
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

private:
    Status add(std::size_t row, std::size_t column, std::string_view field, std::size_t repeat);

    std::size_t m_maxBytes;
    std::string m_text;
    std::size_t m_row = 1;    // the line being written
    std::size_t m_column = 0; // the last column written in it
    std::size_t m_cells = 0;
};

// How a sheet's text is read: commas, quoted fields text; the first row that holds anything
// names the columns when it holds no number.
TableFormat sheetTableFormat(std::string_view text);

// A cell reference such as "B12" (row 12, column 2), "$B$12" too; nothing when it is none or
// lies beyond any sheet.
struct CellReference {
    std::size_t row = 0;
    std::size_t column = 0;
};
std::optional<CellReference> cellReference(std::string_view text);
// Column letters ("A", "AB") to a number from 1, and back.
std::optional<std::size_t> columnNumber(std::string_view letters);
std::string columnLetters(std::size_t column);

// A spreadsheet's number format shows a date or a time: its built-in number (14-22, 45-47, and
// those of East Asian versions) or its format code ("yyyy-mm-dd", "[h]:mm", "d-mmm").
bool dateFormatNumber(int id);
bool dateFormatCode(std::string_view code);
// A date stored as a number of days (its serial number) as a user reads it: "2024-01-15",
// "2024-01-15 08:30:00", or "08:30:00" for a time alone. date1904: counted from 1904, as old
// Mac workbooks count. Nothing for a serial outside the years 1900 to 9999.
std::optional<std::string> serialDateText(double serial, bool date1904);
