// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet file told by its first bytes and read into its sheets, or refused in words.
#include "sheets/Spreadsheet.h"

#include "sheets/SheetReaders.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// File signatures compared against the first bytes of the file.
constexpr char kZip[] = "PK\x03\x04";
constexpr char kEmptyZip[] = "PK\x05\x06";
constexpr char kCompoundFile[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

QString notSpreadsheet(const QString& name)
{
    return QStringLiteral("\"%1\" is not a spreadsheet (.xlsx or .ods) and was not read.")
        .arg(name);
}

QString passwordProtected(const QString& name)
{
    return QStringLiteral("\"%1\" is protected by a password and was not read. Save a copy "
                          "without the password in its spreadsheet program and import that.")
        .arg(name);
}

// A stream's name as a compound file's directory stores it: UTF-16, little-endian.
QByteArray streamName(const char* name)
{
    // Each ASCII byte is followed by a zero byte: "Book" becomes the 8 bytes B\0o\0o\0k\0.
    QByteArray bytes;
    for (const char* c = name; *c; ++c)
        bytes.append(*c).append('\0');
    return bytes;
}

// An old Office file (a compound file): an encrypted .xlsx keeps its package in a stream named
// EncryptedPackage; a binary .xls its cells in one named Workbook (Book in the oldest).
QString compoundFile(QIODevice& file, const QString& name)
{
    const QByteArray encrypted = streamName("EncryptedPackage");
    const QByteArray workbook = streamName("Workbook");
    const QByteArray book = streamName("Book");
    bool isWorkbook = false;
    QByteArray tail;
    // The directory may lie anywhere: the file is searched in pieces, never held whole.
    while (!file.atEnd()) {
        // Each 1 MiB piece is prefixed with the previous piece's last 64 bytes, so a name split
        // across two reads is still found whole; the longest, "EncryptedPackage", takes 32 bytes.
        const QByteArray piece = tail + file.read(1 << 20);
        // No new bytes were read, at the end or on a read error, so the loop stops instead of
        // spinning.
        if (piece.size() == tail.size()) break;
        // Encryption decides the message at once, while a workbook name only marks a possible .xls
        // and the search goes on.
        if (piece.contains(encrypted)) return passwordProtected(name);
        isWorkbook = isWorkbook || piece.contains(workbook) || piece.contains(book);
        tail = piece.right(64);
    }
    if (isWorkbook)
        return QStringLiteral("\"%1\" is an old binary Excel workbook (.xls), which VarimoX does "
                              "not read: save it as .xlsx, .ods or CSV and import that.")
            .arg(name);
    return notSpreadsheet(name);
}

} // namespace

void checkSheet(SheetTable::Status status, const ZipPackage& zip, const QString& sheet)
{
    // damaged and refuse both throw, so no case continues into the next.
    switch (status) {
    case SheetTable::Status::Fine:
        return;
    case SheetTable::Status::OutOfOrder:
        zip.damaged(QStringLiteral("the cells of sheet \"%1\" are out of order").arg(sheet));
    case SheetTable::Status::TooManyRows:
        zip.refuse(QStringLiteral("\"%1\" was not read: sheet \"%2\" has cells below row %3, far "
                                  "more rows than a table that fits 100 groups of 100 values.")
                       .arg(zip.name(), sheet)
                       .arg(SheetTable::kMaxRows));
    case SheetTable::Status::TooManyColumns:
        zip.refuse(QStringLiteral("\"%1\" was not read: sheet \"%2\" has cells right of column "
                                  "%3, far more columns than a table that fits 100 groups of 100 "
                                  "values.")
                       .arg(zip.name(), sheet)
                       .arg(SheetTable::kMaxColumns));
    case SheetTable::Status::TooLarge:
        zip.refuse(QStringLiteral("\"%1\" was not read: its cells make a table of more than 64 "
                                  "MiB, far more than a table that fits 100 groups of 100 "
                                  "values.")
                       .arg(zip.name()));
    }
}

namespace Spreadsheet {

bool isSpreadsheet(const QByteArray& firstBytes, const QString& fileName)
{
    // The signature decides first; failing that, the lower-cased suffix does, so "Data.XLS" counts
    // as a spreadsheet.
    if (firstBytes.startsWith(kZip) || firstBytes.startsWith(kEmptyZip) ||
        firstBytes.startsWith(QByteArray(kCompoundFile, 8)))
        return true;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm") ||
           suffix == QLatin1String("ods") || suffix == QLatin1String("xls");
}

Workbook read(const QString& path, const QString& name,
              const std::function<bool(qint64, qint64)>& progress)
{
    QFile file(path);
    // An unopenable file gives a refusal with the system's reason rather than an exception.
    if (!file.open(QIODevice::ReadOnly)) {
        Workbook book;
        book.refusal =
            QStringLiteral("\"%1\" could not be opened: %2").arg(name, file.errorString());
        return book;
    }
    return read(file, name, progress);
}

Workbook read(QIODevice& device, const QString& name,
              const std::function<bool(qint64, qint64)>& progress)
{
    Workbook book;
    // peek leaves the bytes unread, so the compound-file search and the zip reader both start at
    // the beginning.
    const QByteArray start = device.peek(8);
    if (start.startsWith(QByteArray(kCompoundFile, 8))) {
        book.refusal = compoundFile(device, name);
        return book;
    }
    if (!start.startsWith(kZip) && !start.startsWith(kEmptyZip)) {
        book.refusal = notSpreadsheet(name);
        return book;
    }
    // Every refusal or cancellation thrown by the zip or the format readers lands below, where the
    // partly read sheets are dropped.
    try {
        ZipPackage zip(device, name, progress);
        if (zip.anyEncrypted()) zip.refuse(passwordProtected(name));
        SheetTexts sheets;
        // A mimetype part decides for OpenDocument first, and only its first 256 bytes are
        // accepted.
        if (zip.has(QStringLiteral("mimetype"))) {
            const QByteArray type = zip.read(QStringLiteral("mimetype"), 256).trimmed();
            if (!type.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
                zip.refuse(notSpreadsheet(name));
            sheets = readOpenDocument(zip);
        } else if (zip.has(QStringLiteral("[Content_Types].xml"))) {
            sheets = readOfficeOpenXml(zip);
        } else if (zip.has(QStringLiteral("content.xml"))) {
            sheets = readOpenDocument(zip);
        } else {
            zip.refuse(notSpreadsheet(name));
        }
        for (auto& [sheetName, text] : sheets) {
            // A sheet holds cells when its text has anything besides newlines.
            const bool cells = text.find_first_not_of('\n') != std::string::npos;
            book.sheets.push_back({sheetName, std::move(text), cells});
        }
    } catch (const SheetRefusal& refusal) {
        book.sheets.clear();
        book.refusal = refusal.message;
    } catch (const SheetCancelled&) {
        book.sheets.clear();
        book.cancelled = true;
    }
    return book;
}

} // namespace Spreadsheet
