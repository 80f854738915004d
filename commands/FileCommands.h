// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's commands but the import: save, export, page setup and print.
#pragma once

#include <QString>

class DataStore;

// The File menu's commands but the import. Each asks its questions through the platform, writes
// only through the store and reports every failure in a message box; none opens a window.
namespace FileCommands {

// Save as Text: asks for a file and writes the results text to it, replacing the file only by a
// complete new one. True when the results were saved.
bool saveResults(const DataStore& store);

// Export Results as CSV and Export Groups as CSV: ask for a file and write the stored t-test
// results (each run again from its groups for its exact P, intervals and effect size) or the
// stored groups as a comma-separated table, as Save as Text writes. True when written.
bool exportResults(const DataStore& store);
bool exportGroups(const DataStore& store);

// Page Setup: shows the dialog with the kept settings; confirmed settings replace them.
void pageSetup(QString& settings);
// Print: shows the print dialog with the kept settings and prints the report on as many pages
// as it needs; a print that cannot start is reported.
void print(const DataStore& store, const QString& settings);

} // namespace FileCommands
