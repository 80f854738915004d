// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet files for the import: which files are spreadsheets, and their sheets.
#pragma once

#include <QString>

class QIODevice;

#include <functional>
#include <string>
#include <vector>

// A spreadsheet file read for the import: Office Open XML (.xlsx) and OpenDocument (.ods).
namespace Spreadsheet {

// One sheet: its name as the file gives it, and its cells as the text of a table
// (files/SheetTable.h), which the preview and the table readers read as they read a CSV file.
struct Sheet {
    QString name;
    std::string text;
    bool holdsCells = false;
};

struct Workbook {
    std::vector<Sheet> sheets; // in the file's order
    QString refusal;           // why the file was not read; empty when it was
    bool cancelled = false;
};

// The file is to be read as a spreadsheet: a zip container or an old binary Office file by its
// first bytes, or a spreadsheet's name (a file named so that is none is refused when read).
bool isSpreadsheet(const QByteArray& firstBytes, const QString& fileName);

// Reads every worksheet of the file; name: the file's name, as messages give it. progress is
// told the bytes unpacked so far and in all; false cancels.
Workbook read(const QString& path, const QString& name,
              const std::function<bool(qint64 done, qint64 total)>& progress = {});
// The same from a device open for reading, from its start.
Workbook read(QIODevice& device, const QString& name,
              const std::function<bool(qint64 done, qint64 total)>& progress = {});

// The file's types, for the open dialog's filter.
inline constexpr const char* kPatterns = "*.xlsx *.ods";

} // namespace Spreadsheet
