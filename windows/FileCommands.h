#pragma once

#include <QString>

// The File menu's commands. Each asks its questions through the platform and reports every
// failure in a message box; none leaves the store inconsistent.
namespace FileCommands {

// Save as Text: asks for a file and writes the results text to it, replacing the file only by a
// complete new one.
void saveResults();
// Import: asks for a file and imports it.
void importFromDialog();
// Reads the groups of a text file as if their values were typed and stored.
void importFile(const QString& path);
// Page Setup: shows the dialog with the kept settings; confirmed settings replace them.
void pageSetup(QString& settings);
// Print: shows the print dialog with the kept settings and prints the report on as many pages
// as it needs; a print that cannot start is reported.
void print(const QString& settings);

} // namespace FileCommands
