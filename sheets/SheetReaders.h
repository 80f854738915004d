// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the two spreadsheet formats, each giving its worksheets as tables' texts.
#pragma once

#include "files/SheetTable.h"
#include "sheets/ZipPackage.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

// Each worksheet of a file, in the file's order: its name and its table's text.
using SheetTexts = std::vector<std::pair<QString, std::string>>;

// An Office Open XML workbook (.xlsx): the workbook, its relationships, the shared strings and
// the number formats that make a number a date, then every worksheet.
SheetTexts readOfficeOpenXml(ZipPackage& zip);
// An OpenDocument spreadsheet (.ods): every table of its content.
SheetTexts readOpenDocument(ZipPackage& zip);

// The bounds of the cells of a sheet (rows, columns, the text they make), or a cell out of
// order: refused with the file.
void checkSheet(SheetTable::Status status, const ZipPackage& zip, const QString& sheet);
// The most sheets a workbook may hold.
inline constexpr int kMaxSheets = 1000;
