// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet files: the zip container and the XML of its parts. The first byte says what the
// rest is: a whole file, or a worksheet, shared strings or an OpenDocument content part packed
// here into an otherwise well-formed file, so that the XML is reached without a valid zip check
// sum to guess. Whatever the bytes, the reader ends with sheets or a message (never a crash or an
// exception), each sheet's table reads every way the preview offers, and every value a group
// gets is the number of a numeric cell of the file (a <v> of a cell that is no string, or an
// office:value), never a text, a date, an error or a silent 0.
#include "files/ImportPreview.h"
#include "files/SheetTable.h"
#include "sheets/Spreadsheet.h"
#include "stats/TextToNumber.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

constexpr std::size_t kValues = 100;
constexpr std::size_t kGroups = 100;

const char kContentTypes[] =
    "<?xml version=\"1.0\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
const char kRels[] =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const char kWorkbook[] =
    "<?xml version=\"1.0\"?><workbook "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char kWorkbookRels[] =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";
const char kSheet[] = "<?xml version=\"1.0\"?><worksheet "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row "
                      "r=\"2\"><c r=\"A2\"><v>1.5</v></c></row></sheetData></worksheet>";
const char kStrings[] = "<?xml version=\"1.0\"?><sst "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                        "<si><t>a</t></si></sst>";

QByteArray zipped(const std::vector<std::pair<QString, QByteArray>>& members)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) std::abort();
    for (const auto& [name, data] : members) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) std::abort();
        file.write(data);
        file.close();
    }
    zip.close();
    return bytes;
}

// Every number a file stores for a numeric cell, read from its bytes on its own: the <v> of a
// cell whose type is a number (or not given), or an office:value.
std::set<std::uint64_t> storedNumbers(const QByteArray& xml)
{
    std::set<std::uint64_t> numbers;
    auto add = [&numbers](const QString& escaped) {
        // Character references and CDATA as XML reads them.
        QXmlStreamReader unescape(QStringLiteral("<x>") + escaped + QStringLiteral("</x>"));
        unescape.readNextStartElement();
        const QString text = unescape.readElementText();
        if (const std::optional<double> v = parseWholeNumber(text.toStdString()))
            numbers.insert(std::bit_cast<std::uint64_t>(*v));
    };
    static const QRegularExpression cell(
        QStringLiteral(
            "<(?:\\w+:)?c(?:\\s([^>]*[^/>]))?>((?:(?!</(?:\\w+:)?c>).)*?)</(?:\\w+:)?c>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression value(
        QStringLiteral("<(?:\\w+:)?v(?:\\s[^>]*)?>((?:(?!</(?:\\w+:)?v>).)*)</(?:\\w+:)?v>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression type(QStringLiteral("\\bt\\s*=\\s*[\"']([^\"']*)[\"']"));
    static const QRegularExpression office(
        QStringLiteral("\\w+:value\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString text = QString::fromUtf8(xml);
    for (const QRegularExpressionMatch& m : cell.globalMatch(text)) {
        const QRegularExpressionMatch t = type.match(m.captured(1));
        if (t.hasMatch() && t.captured(1) != QLatin1String("n")) continue;
        for (const QRegularExpressionMatch& v : value.globalMatch(m.captured(2)))
            add(v.captured(1));
    }
    for (const QRegularExpressionMatch& m : office.globalMatch(text))
        add(m.captured(1));
    return numbers;
}

void checkSheet(const std::string& text, const std::set<std::uint64_t>& numbers)
{
    ImportPreview preview(text, sheetTableFormat(text), false, kValues, kGroups);
    auto check = [&] {
        ImportReport report;
        for (const ImportItem& item : preview.read(report)) {
            if (item.values.size() > kValues || item.values.size() != item.count) std::abort();
            for (const double v : item.values)
                if (!numbers.count(std::bit_cast<std::uint64_t>(v))) std::abort();
        }
        preview.outcome();
    };
    check();
    preview.setLayout(ImportOptions::Layout::Columns);
    preview.setColumns(preview.choosableColumns());
    check();
    preview.setLayout(ImportOptions::Layout::LongTable);
    for (const std::size_t j : preview.choosableColumns()) {
        preview.setValueColumn(j);
        preview.setGroupColumn(j == 0 ? 1 : 0);
        check();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_sheet";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    if (size < 1) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray file;
    QByteArray xml; // the parts whose numbers count
    switch (data[0] % 4) {
    case 0:
        file = rest;
        xml = rest;
        break;
    case 1: // a worksheet
    case 2: // shared strings
        file = zipped({{"[Content_Types].xml", kContentTypes},
                       {"_rels/.rels", kRels},
                       {"xl/workbook.xml", kWorkbook},
                       {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                       {"xl/worksheets/sheet1.xml", data[0] % 4 == 1 ? rest : kSheet},
                       {"xl/sharedStrings.xml", data[0] % 4 == 2 ? rest : kStrings}});
        xml = data[0] % 4 == 1 ? rest : QByteArray(kSheet);
        break;
    default: // an OpenDocument content part
        file = zipped({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                       {"content.xml", rest}});
        xml = rest;
        break;
    }
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    const Spreadsheet::Workbook book = Spreadsheet::read(buffer, QStringLiteral("fuzz.xlsx"));
    if (!book.refusal.isEmpty() && !book.sheets.empty()) std::abort();
    if (!book.refusal.isEmpty()) return 0;
    // In a whole file the parts are packed: its numbers are not in its bytes to compare with.
    if (data[0] % 4 == 0) return 0;
    const std::set<std::uint64_t> numbers = storedNumbers(xml);
    for (const Spreadsheet::Sheet& sheet : book.sheets)
        checkSheet(sheet.text, numbers);
    return 0;
}
