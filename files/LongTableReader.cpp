// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a long table: a value column and a group column, one group per label.
#include "files/LongTableReader.h"

// Only the value and group columns of each row are read; the other columns are split but never
// looked at.
LongTableReader::LongTableReader(std::size_t maxValues, std::size_t maxGroups,
                                 const TableFormat& format, std::size_t valueColumn,
                                 std::size_t groupColumn)
    : ImportReader(maxValues, maxGroups)
    , m_format(format)
    , m_valueColumn(valueColumn)
    , m_groupColumn(groupColumn)
{
    // With no header in the format the flag starts set, so the first line after the skipped ones
    // is already data.
    m_headerRead = !format.header;
}

void LongTableReader::lineHead(std::string_view head)
{
    m_row.start(m_format.fields, kTableColumns, false, true);
    m_row.feed(head);
}

void LongTableReader::linePart(std::string_view part)
{
    m_row.feed(part);
}

void LongTableReader::lineEnd(const ScannedLine& line)
{
    m_row.end();
    // The splitter is ended before any early return, so each line starts from a fresh row.
    if (line.number <= m_format.skipLines) return;
    if (!m_headerRead) {
        // The header is the first line that is not blank; blank lines before it are passed over.
        m_headerRead = !line.blank;
        return;
    }
    const std::vector<ImportCell>& cells = m_row.cells();
    // A row too short for the value column, or a value column that is also the group column, is
    // dropped without a count.
    if (m_valueColumn >= cells.size() || m_valueColumn == m_groupColumn) return;
    const ImportCell& value = cells[m_valueColumn];
    if (value.kind == ImportCell::Empty) return;
    if (value.kind == ImportCell::Other) {
        ++m_report.skippedCells;
        m_report.skippedCellLines.add(line.number);
        return;
    }
    const std::string label = m_groupColumn < cells.size() ? cells[m_groupColumn].text : "";
    if (label.empty()) {
        ++m_report.unlabelledValues;
        m_report.unlabelledLines.add(line.number);
        return;
    }
    auto found = m_index.find(label);
    if (found == m_index.end()) {
        // A new label past the limit is dropped, but values of labels already known are still
        // added.
        if (m_groups.size() >= m_maxGroups) {
            m_report.groupsPastLimit = true;
            return;
        }
        // The map holds each label's position in m_groups, so groups stay in first-seen order:
        // labels b, a, b give b at 0 and a at 1.
        found = m_index.emplace(label, m_groups.size()).first;
        m_groups.emplace_back().item.name = label;
    }
    addValue(m_groups[found->second], value.value, {line.number, m_valueColumn});
}

void LongTableReader::finish(bool emptyFile)
{
    ImportReader::finish(emptyFile);
    // Pending groups are handed on in order. The lists are then cleared, so a second finish adds
    // nothing.
    for (PendingGroup& group : m_groups)
        if (!addPendingGroup(group)) m_report.refusedGroups.push_back(group.item.name);
    m_groups.clear();
    m_index.clear();
}
