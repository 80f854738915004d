// SPDX-License-Identifier: GPL-3.0-or-later
// The .xlsx reader: workbook, shared strings, date formats and worksheets into tables' texts.
#include "sheets/SheetReaders.h"

#include "files/SheetTable.h"
#include "stats/TextToNumber.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The most of a cell's text or value kept while it is read: the table keeps far less.
constexpr qsizetype kKeptText = 4096;
// Shared strings: far more than a sheet that fits the store names.
constexpr qsizetype kMaxSharedStrings = 2'000'000;
// Counted by SharedStringsHandler as each string's UTF-8 bytes plus 32 for every string.
constexpr qint64 kMaxSharedBytes = qint64(64) << 20;
// Also caps the relationships kept for one part and the number formats and cell formats read from
// the styles.
constexpr qsizetype kMaxStyles = 100'000;

void appendKept(QString& to, QStringView text)
{
    // Appends only what fills the text up to kKeptText: with 4090 characters kept, 6 of a
    // 20-character piece are added; once full, later pieces are dropped.
    if (to.size() < kKeptText) to.append(text.left(kKeptText - to.size()));
}

// Compares local names only, so "id" also matches "r:id"; the first match wins, and an absent
// attribute gives an empty text.
QString attribute(const QXmlStreamReader& xml, QLatin1StringView name)
{
    // Names without a namespace prefix; r:id and the like by their local name.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name) return a.value().toString();
    return {};
}

// The folder of a part ("xl/" for "xl/workbook.xml").
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf('/');
    // Keeps the trailing slash so a relative target can be appended directly; a part at the root
    // has the empty folder.
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target, from the folder of the part that names it.
QString resolve(const QString& folder, const QString& target)
{
    // Worked: folder "xl/worksheets/" and target "../media/a.png" join to
    // "xl/worksheets/../media/a.png", whose ".." drops "worksheets" to give "xl/media/a.png". A
    // target starting with "/" counts from the package root, and a ".." at the root is dropped, so
    // a result never climbs above it.
    QStringList parts;
    const QString path = target.startsWith('/') ? target.mid(1) : folder + target;
    for (const QString& piece : path.split('/', Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".")) continue;
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << piece;
    }
    return parts.join('/');
}

// The relationships of a part: by id, the type's last word ("worksheet") and the target.
struct Relationship {
    QString type;
    QString target;
};

class RelationshipsHandler : public XmlHandler {
public:
    explicit RelationshipsHandler(QString folder)
        : m_folder(std::move(folder))
    {
    }
    void start(const QXmlStreamReader& xml) override
    {
        if (xml.name() != QLatin1String("Relationship")) return;
        // External targets point outside the package and are skipped.
        if (attribute(xml, QLatin1String("TargetMode")) == QLatin1String("External")) return;
        const QString type = attribute(xml, QLatin1String("Type"));
        // The type's last word is the text after its last "/", or the whole type when it has none;
        // a repeated Id replaces the earlier entry.
        if (m_relationships.size() < kMaxStyles)
            m_relationships.insert(attribute(xml, QLatin1String("Id")),
                                   {type.mid(type.lastIndexOf('/') + 1),
                                    resolve(m_folder, attribute(xml, QLatin1String("Target")))});
    }
    void end(const QXmlStreamReader&) override {}
    void text(QStringView) override {}

    QHash<QString, Relationship> m_relationships;

private:
    QString m_folder;
};

QHash<QString, Relationship> relationships(ZipPackage& zip, const QString& part)
{
    const QString folder = folderOf(part);
    // Worked: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty part gives
    // "_rels/.rels", the package's own relationships. A part without a relationships file has
    // none.
    const QString rels = folder + "_rels/" + part.mid(folder.size()) + ".rels";
    RelationshipsHandler handler(folder);
    if (zip.has(rels)) zip.readXml(rels, handler);
    return handler.m_relationships;
}

struct SheetEntry {
    QString name;
    QString id;
};

class WorkbookHandler : public XmlHandler {
public:
    void start(const QXmlStreamReader& xml) override
    {
        if (xml.name() == QLatin1String("workbookPr")) {
            const QString value = attribute(xml, QLatin1String("date1904"));
            // Only "1" or "true" sets date1904; any other value, or none, leaves it false.
            date1904 = value == QLatin1String("1") || value == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            // id is read by local name, so it holds the sheet's r:id, the key into the workbook's
            // relationships; sheets past kMaxSheets are dropped.
            if (sheets.size() < std::size_t(kMaxSheets))
                sheets.push_back(
                    {attribute(xml, QLatin1String("name")), attribute(xml, QLatin1String("id"))});
        }
    }
    void end(const QXmlStreamReader&) override {}
    void text(QStringView) override {}

    bool date1904 = false;
    std::vector<SheetEntry> sheets;
};

// The texts of the shared strings: a string's runs joined, its phonetic guide left out.
class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(const ZipPackage& zip)
        : m_zip(zip)
    {
    }
    void start(const QXmlStreamReader& xml) override
    {
        const QStringView name = xml.name();
        if (name == QLatin1String("si")) {
            m_current.clear();
            m_inString = true;
        } else if (name == QLatin1String("t")) {
            // A t counts only inside a string and outside every phonetic run, so rPh text never
            // reaches the string.
            m_inText = m_inString && m_phonetic == 0;
        } else if (name == QLatin1String("rPh")) {
            // A depth counter, so text stays excluded until the outermost rPh closes.
            ++m_phonetic;
        }
    }
    void end(const QXmlStreamReader& xml) override
    {
        const QStringView name = xml.name();
        if (name == QLatin1String("si")) {
            m_inString = false;
            // Every si adds an entry, even an empty one, so a cell's index still finds its own
            // string.
            strings.push_back(m_current.toStdString());
            m_bytes += qint64(strings.back().size()) + 32;
            // Either the count or the byte estimate passing its limit refuses the whole package.
            if (qsizetype(strings.size()) > kMaxSharedStrings || m_bytes > kMaxSharedBytes)
                m_zip.refuse(QStringLiteral("\"%1\" was not read: its shared strings take more "
                                            "than 64 MiB, far more than a sheet that fits 100 "
                                            "groups of 100 values.")
                                 .arg(m_zip.name()));
        } else if (name == QLatin1String("t")) {
            m_inText = false;
        } else if (name == QLatin1String("rPh")) {
            --m_phonetic;
        }
    }
    void text(QStringView text) override
    {
        if (m_inText) appendKept(m_current, text);
    }

    std::vector<std::string> strings;

private:
    const ZipPackage& m_zip;
    QString m_current;
    bool m_inString = false;
    bool m_inText = false;
    int m_phonetic = 0;
    qint64 m_bytes = 0;
};

// Which cell styles show a date or a time.
class StylesHandler : public XmlHandler {
public:
    void start(const QXmlStreamReader& xml) override
    {
        const QStringView name = xml.name();
        if (name == QLatin1String("numFmt")) {
            // Custom format codes by id; a missing numFmtId reads as 0, and a repeated id replaces
            // the earlier code.
            if (m_codes.size() < std::size_t(kMaxStyles))
                m_codes[attribute(xml, QLatin1String("numFmtId")).toInt()] =
                    attribute(xml, QLatin1String("formatCode")).toStdString();
        } else if (name == QLatin1String("cellXfs")) {
            // Only xf elements inside cellXfs are cell formats; those elsewhere, as in
            // cellStyleXfs, are skipped.
            m_inCellXfs = true;
        } else if (name == QLatin1String("xf") && m_inCellXfs) {
            // The position of each xf is the style index that a cell's s attribute names.
            if (m_formats.size() < std::size_t(kMaxStyles))
                m_formats.push_back(attribute(xml, QLatin1String("numFmtId")).toInt());
        }
    }
    void end(const QXmlStreamReader& xml) override
    {
        if (xml.name() == QLatin1String("cellXfs")) m_inCellXfs = false;
    }
    void text(QStringView) override {}

    // One flag per cell format: a custom code with the format's id is judged by its text,
    // otherwise the id is judged as a built-in format.
    std::vector<bool> dateStyles() const
    {
        std::vector<bool> dates;
        for (const int id : m_formats) {
            const auto code = m_codes.find(id);
            dates.push_back(code != m_codes.end() ? dateFormatCode(code->second)
                                                  : dateFormatNumber(id));
        }
        return dates;
    }

private:
    bool m_inCellXfs = false;
    std::map<int, std::string> m_codes;
    std::vector<int> m_formats;
};

// One worksheet's cells into the table of its sheet.
class WorksheetHandler : public XmlHandler {
public:
    WorksheetHandler(const ZipPackage& zip, QString sheet, SheetTable& table,
                     const std::vector<std::string>& strings, const std::vector<bool>& dates,
                     bool date1904)
        : m_zip(zip)
        , m_sheet(std::move(sheet))
        , m_table(table)
        , m_strings(strings)
        , m_dates(dates)
        , m_date1904(date1904)
    {
    }

    void start(const QXmlStreamReader& xml) override
    {
        const QStringView name = xml.name();
        // Everything outside sheetData is ignored, and its closing tag stops the reading of cells.
        if (name == QLatin1String("sheetData")) {
            m_inData = true;
        } else if (!m_inData) {
            return;
        } else if (name == QLatin1String("row")) {
            const QString r = attribute(xml, QLatin1String("r"));
            // A row without r is the one after the previous row.
            if (r.isEmpty()) {
                ++m_row;
            } else {
                bool ok = false;
                const qulonglong row = r.toULongLong(&ok);
                if (!ok || row == 0) m_zip.damaged(QStringLiteral("a row has no number"));
                // A huge number is held at kMaxRows + 1, so it fits a size_t and still lies past
                // the limit.
                m_row = std::size_t(std::min<qulonglong>(row, SheetTable::kMaxRows + 1));
            }
            // Each row starts its columns afresh; a cell without r takes the column after the
            // previous cell.
            m_column = 0;
        } else if (name == QLatin1String("c")) {
            m_inCell = true;
            // No t attribute leaves the type empty, read as a number in cell(); no s gives style
            // 0.
            m_type = attribute(xml, QLatin1String("t"));
            m_style = attribute(xml, QLatin1String("s")).toInt();
            m_value.clear();
            m_values = 0;
            m_inline.clear();
            m_formula.clear();
            const QString r = attribute(xml, QLatin1String("r"));
            if (r.isEmpty()) {
                ++m_column;
            } else {
                const std::optional<CellReference> at = cellReference(r.toStdString());
                if (!at) m_zip.damaged(QStringLiteral("a cell has no place: %1").arg(r.left(20)));
                if (at->row > SheetTable::kMaxRows)
                    checkSheet(SheetTable::Status::TooManyRows, m_zip, m_sheet);
                // A cell whose r names a row other than the current one is reported as out of
                // order.
                if (at->row != m_row) checkSheet(SheetTable::Status::OutOfOrder, m_zip, m_sheet);
                m_column = at->column;
            }
        } else if (m_inCell) {
            if (name == QLatin1String("v")) {
                // Two results would run together into a number the cell never held.
                if (m_values++ > 0) m_zip.damaged(QStringLiteral("a cell holds two values"));
                m_collect = &m_value;
            } else if (name == QLatin1String("f"))
                m_collect = &m_formula;
            else if (name == QLatin1String("t") && m_phonetic == 0)
                m_collect = &m_inline;
            else if (name == QLatin1String("rPh"))
                ++m_phonetic;
        }
    }

    void end(const QXmlStreamReader& xml) override
    {
        const QStringView name = xml.name();
        if (name == QLatin1String("sheetData")) {
            m_inData = false;
        } else if (name == QLatin1String("c") && m_inCell) {
            m_inCell = false;
            // A cell is stored only at its closing tag, once its value, inline text and formula
            // are all collected.
            cell();
        } else if (name == QLatin1String("rPh")) {
            --m_phonetic;
        } else if (name == QLatin1String("v") || name == QLatin1String("f") ||
                   name == QLatin1String("t")) {
            // Closing v, f or t stops collecting, so text between these elements is not kept.
            m_collect = nullptr;
        }
    }

    void text(QStringView text) override
    {
        if (m_collect) appendKept(*m_collect, text);
    }

private:
    void addText(const std::string& text)
    {
        checkSheet(m_table.addText(m_row, m_column, text), m_zip, m_sheet);
    }

    void cell()
    {
        const std::string value = m_value.trimmed().toStdString();
        // The order of cases matters: a formula with no cached value is caught first for every
        // type but inline strings, so <c t="s"><f>A1</f></c> shows "=A1" and never looks up a
        // shared string.
        if (value.empty() && m_type != QLatin1String("inlineStr") &&
            !m_formula.trimmed().isEmpty()) {
            // A formula never worked out has no result: it is shown, never taken for a value.
            addText("=" + m_formula.trimmed().toStdString());
        } else if (m_type == QLatin1String("s")) {
            bool ok = false;
            // The index must be a whole number below the count of shared strings read.
            const qulonglong index = m_value.trimmed().toULongLong(&ok);
            if (!ok || index >= m_strings.size())
                m_zip.damaged(QStringLiteral("a cell names a shared string that is missing"));
            addText(m_strings[std::size_t(index)]);
        } else if (m_type == QLatin1String("inlineStr")) {
            addText(m_inline.toStdString());
        } else if (m_type == QLatin1String("b")) {
            // "1" or "true" gives TRUE, any other non-empty value FALSE; an empty boolean adds
            // nothing.
            if (!value.empty()) addText(value == "1" || value == "true" ? "TRUE" : "FALSE");
        } else if (m_type == QLatin1String("e")) {
            // An error cell without text shows "#N/A".
            addText(value.empty() ? "#N/A" : value);
        } else if (m_type == QLatin1String("str") || m_type == QLatin1String("d")) {
            addText(value);
        } else if (value.empty()) {
            // An untyped cell with no value and no formula adds nothing to the table.
            return; // an empty cell
        } else if (m_style >= 0 && std::size_t(m_style) < m_dates.size() && m_dates[m_style]) {
            // A date or a time is no measurement: shown as the date it is.
            const std::optional<double> serial = parseWholeNumber(value);
            // A style index beyond the flags counts as no date; a value that is no whole number,
            // or a serial that gives no date text, is kept as the text it was.
            const std::optional<std::string> date =
                serial ? serialDateText(*serial, m_date1904) : std::nullopt;
            addText(date.value_or(value));
        } else {
            // Only here does a cell reach the table as a number.
            checkSheet(m_table.addNumber(m_row, m_column, value), m_zip, m_sheet);
        }
    }

    const ZipPackage& m_zip;
    QString m_sheet;
    SheetTable& m_table;
    const std::vector<std::string>& m_strings;
    const std::vector<bool>& m_dates;
    bool m_date1904;
    bool m_inData = false;
    bool m_inCell = false;
    std::size_t m_row = 0;
    std::size_t m_column = 0;
    QString m_type;
    int m_style = 0;
    QString m_value, m_inline, m_formula;
    QString* m_collect = nullptr;
    int m_values = 0;
    int m_phonetic = 0;
};

} // namespace

SheetTexts readOfficeOpenXml(ZipPackage& zip)
{
    // The package's relationships name the workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // The package's relationships may place the workbook elsewhere; the last officeDocument entry
    // wins, else xl/workbook.xml is used.
    for (const Relationship& r : relationships(zip, QString()))
        if (r.type == QLatin1String("officeDocument")) workbookPart = r.target;
    if (!zip.has(workbookPart))
        zip.refuse(QStringLiteral("\"%1\" is not a spreadsheet (.xlsx or .ods) and was not read.")
                       .arg(zip.name()));
    WorkbookHandler workbook;
    zip.readXml(workbookPart, workbook);
    const QHash<QString, Relationship> parts = relationships(zip, workbookPart);
    QString stylesPart, stringsPart;
    for (const Relationship& r : parts) {
        if (r.type == QLatin1String("styles")) stylesPart = r.target;
        if (r.type == QLatin1String("sharedStrings")) stringsPart = r.target;
    }
    // The styles, the shared strings and every worksheet part, given to zip.plan before any of
    // them is read; an absent styles or strings part stays in the list as an empty name.
    QStringList planned{stylesPart, stringsPart};
    for (const SheetEntry& s : workbook.sheets)
        if (parts.value(s.id).type == QLatin1String("worksheet"))
            planned << parts.value(s.id).target;
    zip.plan(planned);

    StylesHandler styles;
    if (!stylesPart.isEmpty() && zip.has(stylesPart)) zip.readXml(stylesPart, styles);
    // With no styles part, the list of flags is empty and no cell is taken for a date.
    const std::vector<bool> dates = styles.dateStyles();
    SharedStringsHandler strings(zip);
    // Both must be read before the sheets: each WorksheetHandler holds references to these strings
    // and the date flags.
    if (!stringsPart.isEmpty() && zip.has(stringsPart)) zip.readXml(stringsPart, strings);

    SheetTexts sheets;
    // One byte budget for the whole workbook: each sheet's table gets what the earlier sheets
    // left.
    std::size_t budget = SheetTable::kMaxBytes;
    for (const SheetEntry& s : workbook.sheets) {
        // Chart sheets and dialog sheets hold no cells.
        const Relationship part = parts.value(s.id);
        // An id with no relationship gives an empty type and is skipped like chart and dialog
        // sheets.
        if (part.type != QLatin1String("worksheet")) continue;
        if (!zip.has(part.target))
            zip.damaged(QStringLiteral("its sheet \"%1\" is missing").arg(s.name));
        SheetTable table(budget);
        WorksheetHandler handler(zip, s.name, table, strings.strings, dates, workbook.date1904);
        zip.readXml(part.target, handler);
        // Sheets keep workbook order, each paired with its name.
        sheets.emplace_back(s.name, table.take());
        // Subtracting at most the budget keeps it from wrapping below zero: 1000 left and a sheet
        // of 1200 leaves 0.
        budget -= std::min(budget, sheets.back().second.size());
    }
    return sheets;
}
