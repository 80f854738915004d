// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/CalculateT.h"

#include <QString>
#include <QStringList>

#include <optional>

class DataStore;

// Importing groups: from a file (File > Import, a dropped file, a file named on the command
// line) or from a block of cells pasted from a spreadsheet. Pair files and saved results files
// are read at once as a stream; a table is shown in a preview first, where the user says how to
// read it. Writes only through the store and opens no window.
namespace ImportCommand {

// What an import leaves to be shown: the last t-test it ran again (a saved results file).
struct ImportOutcome {
    std::optional<TestRun> lastTest;
};

// The filters of the open dialog: the files users keep data in first, then every file.
QStringList openFilters();

// Import: asks for a file and imports it.
ImportOutcome importFromDialog(DataStore& store);
// Reads the groups of a text file as if their values were typed and stored.
ImportOutcome importFile(DataStore& store, const QString& path);
// A pasted block of two or more columns, or one column under its header cell: each column a
// group (or a long table), through the preview. Refused while values are being typed.
void importPastedBlock(DataStore& store, const QString& text);

// The largest table read: a table that fits the store is far smaller.
inline constexpr qint64 kLargestTable = 64 * 1024 * 1024;

} // namespace ImportCommand
