// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a table column by column, each column a group.
#include "files/ColumnsReader.h"

#include <algorithm>

ColumnsReader::ColumnsReader(std::size_t maxValues, std::size_t maxGroups,
                             const TableFormat& format, std::vector<std::size_t> columns,
                             const std::vector<std::string>& names)
    : ImportReader(maxValues, maxGroups)
    , m_format(format)
    , m_chosen(std::move(columns))
{
    // Columns at or past kTableColumns are dropped before the width is taken.
    std::erase_if(m_chosen, [](std::size_t c) { return c >= kTableColumns; });
    // A column chosen twice is one group.
    std::vector<std::size_t> once;
    // The first place of each column is kept; for example, {2, 0, 2} becomes {2, 0}.
    for (const std::size_t c : m_chosen)
        if (std::find(once.begin(), once.end(), c) == once.end()) once.push_back(c);
    m_chosen = std::move(once);
    // The width is the highest chosen column plus one, so {2, 0} gives 3 slots, and column j is
    // found at m_columns[j].
    const std::size_t width =
        m_chosen.empty() ? 0 : *std::max_element(m_chosen.begin(), m_chosen.end()) + 1;
    m_columns.resize(width);
    for (std::size_t j = 0; j < std::min(width, names.size()); ++j)
        m_columns[j].item.name = names[j];
    // A format without a header counts its header as already read.
    m_headerRead = !format.header;
}

void ColumnsReader::lineHead(std::string_view head)
{
    m_row.start(m_format.fields, kTableColumns, false);
    m_row.feed(head);
}

void ColumnsReader::linePart(std::string_view part)
{
    m_row.feed(part);
}

void ColumnsReader::lineEnd(const ScannedLine& line)
{
    m_row.end();
    // The row is ended before this return, so a skipped line still closes it.
    if (line.number <= m_format.skipLines) return;
    const std::vector<ImportCell>& cells = m_row.cells();
    if (!m_headerRead) {
        // Blank lines before the header are passed over. The first line that is not blank is the
        // header and gives no values.
        m_headerRead = !line.blank;
        return;
    }
    bool skipped = false;
    for (const std::size_t j : m_chosen) {
        // A row shorter than the column adds nothing and counts nothing.
        if (j >= cells.size()) continue;
        const ImportCell& cell = cells[j];
        if (cell.kind == ImportCell::Other) {
            ++m_report.skippedCells;
            skipped = true;
        }
        if (cell.kind != ImportCell::Number) continue;
        addValue(m_columns[j], cell.value, {line.number, j});
    }
    // A line is recorded once, however many of its cells were skipped.
    if (skipped) m_report.skippedCellLines.add(line.number);
    // Once set, the flag stays set for the rest of the table.
    m_report.groupsPastLimit = m_report.groupsPastLimit || m_row.numbersPastKept();
}

void ColumnsReader::finish(bool emptyFile)
{
    ImportReader::finish(emptyFile);
    // A column too long for a group is refused whole; the others are read.
    for (const std::size_t j : m_chosen) {
        PendingGroup& column = m_columns[j];
        // A column with no value seen adds no group. A refused column is reported by its number
        // counted from 1.
        if (column.seen > 0 && !addPendingGroup(column)) m_report.refusedColumns.add(j + 1);
        column = {};
    }
}
