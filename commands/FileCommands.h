#pragma once

#include "store/CalculateT.h"

#include <QString>

#include <optional>

class DataStore;

// The File menu's commands. Each asks its questions through the platform, writes only through
// the store and reports every failure in a message box; none opens a window.
namespace FileCommands {

// Save as Text: asks for a file and writes the results text to it, replacing the file only by a
// complete new one. True when the results were saved.
bool saveResults(const DataStore& store);

// What an import leaves to be shown: the last t-test it ran again (a saved results file).
struct ImportOutcome {
    std::optional<TestRun> lastTest;
};
// Import: asks for a file and imports it.
ImportOutcome importFromDialog(DataStore& store);
// Reads the groups of a text file as if their values were typed and stored.
ImportOutcome importFile(DataStore& store, const QString& path);
// Page Setup: shows the dialog with the kept settings; confirmed settings replace them.
void pageSetup(QString& settings);
// Print: shows the print dialog with the kept settings and prints the report on as many pages
// as it needs; a print that cannot start is reported.
void print(const DataStore& store, const QString& settings);

} // namespace FileCommands
