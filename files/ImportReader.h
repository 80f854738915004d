// SPDX-License-Identifier: GPL-3.0-or-later
// What an import reader hands over (groups, t-tests) and its report of what it skipped.
#pragma once

#include "files/LineScanner.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where a value was read: its line (from 1) and its field in that line (from 0).
struct CellSource {
    std::size_t line = 0;
    std::size_t field = 0;
};

// A group to store, or a t-test to run on two groups given by their index among the groups of
// this import (counted from 0).
struct ImportItem {
    bool isTest = false;
    std::string name;                // the label, header or group label the group had in the file
    std::vector<double> values;      // all values of the group, at most the reader's maxValues
    std::size_t count = 0;           // as many as values
    std::vector<CellSource> sources; // the cell of each value, in the same order
    std::size_t first = 0, second = 0;
};

// What an import could not read, for its one message.
struct ImportReport {
    LineList refusedLines;
    // A group, a column or a saved group was refused for holding more values than a group can.
    bool tooManyValues = false;
    LineList refusedColumns;                // columns (from 1) refused for that
    std::vector<std::string> refusedGroups; // long-table labels refused for that
    // More groups than can be stored: columns past the last one kept, or further labels.
    bool groupsPastLimit = false;
    std::size_t skippedCells = 0; // cells that are not numbers where a number belongs
    LineList skippedCellLines;
    std::size_t unlabelledValues = 0; // long-table values without a group label
    LineList unlabelledLines;
    bool emptyFile = false;
    bool rows = false; // the lines are a sheet's rows, and are named so
};

// One reader per layout of an import file. Each takes the lines of a LineScanner and hands over
// its groups (and tests) in file order; groups of a table are ready only at the end.
class ImportReader : public LineScanner::Reader {
public:
    ImportReader(std::size_t maxValues, std::size_t maxGroups);

    // Called once the scanner has finished.
    virtual void finish(bool emptyFile);
    // The items ready since the last call, in file order.
    std::vector<ImportItem> take();
    const ImportReport& report() const { return m_report; }

protected:
    // A table's group while the file is read: its values up to a group's room, and how many the
    // file holds, so that a group too long is refused whole at the end.
    struct PendingGroup {
        ImportItem item;
        std::size_t seen = 0;
    };

    void addGroup(ImportItem group);
    void addValue(PendingGroup& group, double value, CellSource source) const;
    // Hands the group over, or keeps it and notes the limit when it is too long for a group;
    // false when it is too long.
    bool addPendingGroup(PendingGroup& group);

    std::size_t m_maxValues;
    std::size_t m_maxGroups;
    ImportReport m_report;
    std::vector<ImportItem> m_items;
};

// Reads text whole through a reader: scanner, lines, finish. Returns the items.
std::vector<ImportItem> readText(ImportReader& reader, std::string_view text);

// The one message box of an import: the limit that stopped it, then the lines not read, then the
// cells skipped, as paragraphs separated by an empty line. Empty when there is nothing to say.
std::string importMessage(std::string_view limit, const ImportReport& report);
