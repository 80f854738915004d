// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of a long table: a value column and a group column.
#pragma once

#include "files/ColumnsReader.h"

#include <unordered_map>

// A long table: one column holds the values, another names the group of each row. Each distinct
// group label is one group, in the order the labels first appear, named by the label. A value
// cell that is not a number is skipped and counted, as is a value without a group label; an
// empty value cell is skipped. A group of more values than a group can hold is refused whole.
// Labels past the number of groups that can be stored are counted, not kept.
class LongTableReader : public ImportReader {
public:
    LongTableReader(std::size_t maxValues, std::size_t maxGroups, const TableFormat& format,
                    std::size_t valueColumn, std::size_t groupColumn);

    void lineHead(std::string_view head) override;
    void linePart(std::string_view part) override;
    void lineEnd(const ScannedLine& line) override;
    void finish(bool emptyFile) override;

private:
    TableFormat m_format;
    std::size_t m_valueColumn;
    std::size_t m_groupColumn;
    std::vector<PendingGroup> m_groups; // named by their labels
    std::unordered_map<std::string, std::size_t> m_index;
    FieldSplitter m_row;
    bool m_headerRead = false;
};
