// SPDX-License-Identifier: GPL-3.0-or-later
// The import command: files, dropped files and pasted blocks into the store.
#pragma once

#include "store/CalculateT.h"

#include <QString>
#include <QStringList>

#include <optional>

class DataStore;

// Importing groups: from a file (File > Import, a dropped file, a file named on the command
// line) or from a block of cells pasted from a spreadsheet. The bytes go through the import
// engine (files/ImportEngine); this adds what needs Qt: the file or the spreadsheet read with
// progress, the preview asked through the platform, and one store operation for all the groups.
// Writes only through the store and opens no window.
namespace ImportCommand {

// What an import leaves to be shown: the last t-test it ran again (a saved results file).
struct ImportOutcome {
    std::optional<TestRun> lastTest;
};

// The filters of the open dialog: the files users keep data in first, then every file.
QStringList openFilters();

// Import: asks for a file and imports it.
ImportOutcome importFromDialog(DataStore& store);
// Reads the groups of a file and stores them at once, after the groups stored; the values being
// typed stay as they are.
ImportOutcome importFile(DataStore& store, const QString& path);
// A pasted block of two or more columns, or one column under its header cell: each column a
// group (or a long table), through the preview.
void importPastedBlock(DataStore& store, const QString& text);

} // namespace ImportCommand
