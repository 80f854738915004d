// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of a table's columns, each a group, and how its lines split into fields.
#pragma once

#include "files/ImportReader.h"

#include <optional>

// How the lines of a table are read: the fields of each line, and whether its first line names
// the columns.
struct TableFormat {
    FieldFormat fields{',', false, true};
    bool header = true;
    // Lines above the table (a title, notes), counted from the first line of the text: not read.
    std::size_t skipLines = 0;
};

// The most columns of a table that are read; a number further right is counted only.
inline constexpr std::size_t kTableColumns = 1000;

// A table read column by column: each chosen column is one group, in the order chosen, named by
// its header. Empty cells are skipped; cells that are not numbers are skipped and counted. A
// column of more values than a group can hold is refused whole, and the others are read.
class ColumnsReader : public ImportReader {
public:
    // columns: the columns (from 0) that become groups, in that order; names: the name of each
    // column (by column number; the header line itself is skipped).
    ColumnsReader(std::size_t maxValues, std::size_t maxGroups, const TableFormat& format,
                  std::vector<std::size_t> columns, const std::vector<std::string>& names);

    void lineHead(std::string_view head) override;
    void linePart(std::string_view part) override;
    void lineEnd(const ScannedLine& line) override;
    void finish(bool emptyFile) override;

private:
    TableFormat m_format;
    std::vector<std::size_t> m_chosen;
    std::vector<PendingGroup> m_columns; // by column number
    FieldSplitter m_row;
    bool m_headerRead = false;
};
