// SPDX-License-Identifier: GPL-3.0-or-later
// The .ods reader: each table of the content into a table's text.
#include "sheets/SheetReaders.h"

#include "files/SheetTable.h"

#include <algorithm>
#include <vector>

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kCalcExt =
    QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

constexpr qsizetype kKeptText = 4096;
// Repeats counted up to here: past every bound, and no sum of them overflows.
constexpr qulonglong kMaxRepeat = qulonglong(1) << 40;

// Compares the local name and the namespace URI, not the prefix, so a file that binds the
// namespaces to other prefixes still matches.
bool is(const QXmlStreamReader& xml, const QString& ns, QLatin1StringView name)
{
    return xml.name() == name && xml.namespaceUri() == ns;
}

// Reads a table: repeat count. A missing, empty, unparsable or zero value counts as 1, and a large
// one is capped: "3" gives 3, "0" gives 1, and "99999999999999" gives kMaxRepeat.
std::size_t repeat(const QXmlStreamReader& xml, QLatin1StringView name)
{
    const QStringView text = xml.attributes().value(kTable, name);
    if (text.isEmpty()) return 1;
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    return ok && n > 0 ? std::size_t(std::min(n, kMaxRepeat)) : 1;
}

// What a spreadsheet shows for an error, in the languages and programs that write them.
bool errorText(const QString& text)
{
    static const QStringList errors{"#N/A",   "#DIV/0!", "#VALUE!", "#REF!",
                                    "#NAME?", "#NUM!",   "#NULL!"};
    return errors.contains(text) || text.startsWith(QLatin1String("Err:"));
}

// A cell kept until its row ends, because the row's repeat count applies to every cell in it;
// column is 1-based and repeat is the cell's column repeat.
struct RowCell {
    std::size_t column = 0;
    std::size_t repeat = 1;
    bool number = false;
    std::string text;
};

// Streams content.xml into one SheetTable per top-level table inside office:spreadsheet. Cells are
// gathered per row and added at the row's end, and each finished table's text is appended to
// sheets.
class ContentHandler : public XmlHandler {
public:
    explicit ContentHandler(const ZipPackage& zip)
        : m_zip(zip)
    {
    }

    void start(const QXmlStreamReader& xml) override
    {
        // While skipping, each start goes one level deeper and each end one level back, so the
        // element that set m_skip to 1 and everything inside it are ignored, its own end included.
        if (m_skip > 0) {
            ++m_skip;
            return;
        }
        if (is(xml, kOffice, QLatin1String("spreadsheet"))) {
            // m_seen stays set for readOpenDocument's check; m_spreadsheet only while inside the
            // element, so tables outside it are ignored.
            m_spreadsheet = m_seen = true;
        } else if (is(xml, kTable, QLatin1String("table")) && m_spreadsheet) {
            // A table inside a table's cell is no sheet of its own.
            if (m_inTable) {
                m_skip = 1;
                return;
            }
            // Tables past kMaxSheets are skipped whole, so sheets never grows beyond kMaxSheets.
            if (sheets.size() >= std::size_t(kMaxSheets)) {
                m_skip = 1;
                return;
            }
            m_inTable = true;
            m_name = xml.attributes().value(kTable, QLatin1String("name")).toString();
            // Each table gets what is left of the byte budget shared by all sheets of the file.
            m_table = SheetTable(m_budget);
            m_row = 1;
        } else if (!m_inTable) {
            return;
        } else if (is(xml, kTable, QLatin1String("table-row"))) {
            // A row's cells and column restart here, and its repeat count is applied when the row
            // ends.
            m_rowRepeat = repeat(xml, QLatin1String("number-rows-repeated"));
            m_cells.clear();
            m_column = 1;
        } else if (is(xml, kTable, QLatin1String("table-cell")) ||
                   is(xml, kTable, QLatin1String("covered-table-cell"))) {
            const QXmlStreamAttributes a = xml.attributes();
            m_inCell = true;
            m_cellRepeat = repeat(xml, QLatin1String("number-columns-repeated"));
            m_valueType = a.value(kOffice, QLatin1String("value-type")).toString();
            m_error = a.value(kCalcExt, QLatin1String("value-type")) == QLatin1String("error");
            m_formula = a.hasAttribute(kTable, QLatin1String("formula"));
            m_value = a.value(kOffice, QLatin1String("value")).toString();
            m_other.clear();
            // If several of these attributes are present, the last one in this list wins.
            for (const char* name : {"date-value", "time-value", "boolean-value", "string-value"})
                if (a.hasAttribute(kOffice, QLatin1String(name)))
                    m_other = a.value(kOffice, QLatin1String(name)).toString();
            m_shown.clear();
            m_paragraphs = 0;
        } else if (!m_inCell) {
            return;
        } else if (is(xml, kOffice, QLatin1String("annotation"))) {
            m_skip = 1; // a comment is no part of the cell
        } else if (is(xml, kText, QLatin1String("p")) || is(xml, kText, QLatin1String("h"))) {
            // Paragraphs after the first are joined by one space: "a" and "b" become "a b".
            if (m_paragraphs++ > 0) append(u" ");
            ++m_inParagraph;
        } else if (is(xml, kText, QLatin1String("s"))) {
            // A missing or unparsable count reads as 0 and still gives one space; c="3" gives
            // three spaces and c="100000" gives 256.
            const std::size_t spaces = std::min<std::size_t>(
                xml.attributes().value(kText, QLatin1String("c")).toUInt(), 256);
            append(QString(qsizetype(std::max<std::size_t>(spaces, 1)), ' '));
        } else if (is(xml, kText, QLatin1String("tab")) ||
                   is(xml, kText, QLatin1String("line-break"))) {
            // Tabs and line breaks each become one space, so a cell's text stays on one line.
            append(u" ");
        }
    }

    void end(const QXmlStreamReader& xml) override
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (is(xml, kOffice, QLatin1String("spreadsheet"))) {
            m_spreadsheet = false;
        } else if (!m_inTable) {
            return;
        } else if (is(xml, kTable, QLatin1String("table"))) {
            m_inTable = false;
            sheets.emplace_back(m_name, m_table.take());
            // min keeps the unsigned budget from wrapping below zero when the text exceeds what
            // was left.
            m_budget -= std::min(m_budget, sheets.back().second.size());
        } else if (is(xml, kTable, QLatin1String("table-row"))) {
            endRow();
        } else if (m_inCell && (is(xml, kTable, QLatin1String("table-cell")) ||
                                is(xml, kTable, QLatin1String("covered-table-cell")))) {
            m_inCell = false;
            endCell();
        } else if (is(xml, kText, QLatin1String("p")) || is(xml, kText, QLatin1String("h"))) {
            --m_inParagraph;
        }
    }

    void text(QStringView text) override
    {
        // Only text inside a paragraph of a cell counts, so whitespace between cell elements adds
        // nothing.
        if (m_skip == 0 && m_inCell && m_inParagraph > 0) append(text);
    }

    SheetTexts sheets;
    bool spreadsheetSeen() const { return m_seen; }

private:
    void append(QStringView text)
    {
        // Text past kKeptText characters is dropped: with 4000 kept, an append of 200 keeps only
        // 96.
        if (m_shown.size() < kKeptText) m_shown.append(text.left(kKeptText - m_shown.size()));
    }

    void endCell()
    {
        RowCell cell;
        cell.column = m_column;
        cell.repeat = m_cellRepeat;
        // The column advances even when the cell is later dropped as empty: column 3 with repeat 5
        // puts the next cell at column 8.
        m_column = std::size_t(std::min<qulonglong>(m_column + m_cellRepeat, kMaxRepeat));
        const QString shown = m_shown.trimmed();
        const bool number = m_valueType == QLatin1String("float") ||
                            m_valueType == QLatin1String("percentage") ||
                            m_valueType == QLatin1String("currency");
        // A calcext error, or a numeric formula whose shown text is an error text, keeps that
        // text; with nothing shown it becomes "#N/A".
        if (m_error || (number && m_formula && errorText(shown))) {
            cell.text = (shown.isEmpty() ? QStringLiteral("#N/A") : shown).toStdString();
        } else if (number && !m_value.trimmed().isEmpty()) {
            cell.number = true;
            cell.text = m_value.toStdString();
        } else if (m_valueType == QLatin1String("string") || !shown.isEmpty()) {
            // A date, a time or a boolean is shown as the sheet shows it.
            cell.text = (shown.isEmpty() ? m_other : shown).toStdString();
        } else {
            cell.text = m_other.toStdString();
        }
        // Cells holding only whitespace are not kept, so they never reach the table.
        if (cell.text.find_first_not_of(" \t\r\n") == std::string::npos) return;
        m_cells.push_back(std::move(cell));
    }

    void endRow()
    {
        if (!m_cells.empty()) {
            // Row 10 with a repeat of 3 ends at row 12. Past kMaxRows, checkSheet throws here,
            // before the loop below could run up to kMaxRepeat times.
            if (m_row + m_rowRepeat - 1 > SheetTable::kMaxRows)
                checkSheet(SheetTable::Status::TooManyRows, m_zip, m_name);
            for (std::size_t k = 0; k < m_rowRepeat; ++k)
                for (const RowCell& cell : m_cells)
                    checkSheet(
                        cell.number
                            ? m_table.addNumber(m_row + k, cell.column, cell.text, cell.repeat)
                            : m_table.addText(m_row + k, cell.column, cell.text, cell.repeat),
                        m_zip, m_name);
        }
        // Empty rows add nothing but still advance the row, so a repeated empty row moves later
        // rows down by its count.
        m_row = std::size_t(std::min<qulonglong>(m_row + m_rowRepeat, kMaxRepeat));
        m_cells.clear();
    }

    const ZipPackage& m_zip;
    bool m_spreadsheet = false;
    bool m_seen = false;
    bool m_inTable = false;
    // Depth of the element subtree being skipped; zero when nothing is skipped.
    int m_skip = 0;
    QString m_name;
    SheetTable m_table;
    // Bytes the remaining sheets may still use, lowered after each table ends.
    std::size_t m_budget = SheetTable::kMaxBytes;
    std::size_t m_row = 1;
    std::size_t m_rowRepeat = 1;
    std::size_t m_column = 1;
    std::vector<RowCell> m_cells;
    bool m_inCell = false;
    std::size_t m_cellRepeat = 1;
    QString m_valueType, m_value, m_other, m_shown;
    bool m_error = false;
    bool m_formula = false;
    int m_paragraphs = 0;
    // Depth of open text:p or text:h elements in the current cell.
    int m_inParagraph = 0;
};

// A manifest that names encryption data: the content is locked by a password.
class ManifestHandler : public XmlHandler {
public:
    void start(const QXmlStreamReader& xml) override
    {
        // One encryption-data element anywhere sets the flag, and nothing clears it.
        if (is(xml, kManifest, QLatin1String("encryption-data"))) encrypted = true;
    }
    void end(const QXmlStreamReader&) override {}
    void text(QStringView) override {}
    bool encrypted = false;
};

} // namespace

SheetTexts readOpenDocument(ZipPackage& zip)
{
    const QString manifest = QStringLiteral("META-INF/manifest.xml");
    // The manifest is optional; when it names encryption, refuse throws before content.xml is
    // touched.
    if (zip.has(manifest)) {
        ManifestHandler handler;
        zip.readXml(manifest, handler);
        if (handler.encrypted)
            zip.refuse(QStringLiteral("\"%1\" is protected by a password and was not read. Save "
                                      "a copy without the password in its spreadsheet program "
                                      "and import that.")
                           .arg(zip.name()));
    }
    const QString content = QStringLiteral("content.xml");
    if (!zip.has(content)) zip.damaged(QStringLiteral("its part content.xml is missing"));
    // Sets the progress total to the declared size of content.xml.
    zip.plan({content});
    ContentHandler handler(zip);
    zip.readXml(content, handler);
    // A content.xml without office:spreadsheet, such as another kind of OpenDocument file, is
    // refused here.
    if (!handler.spreadsheetSeen())
        zip.refuse(QStringLiteral("\"%1\" is not a spreadsheet (.xlsx or .ods) and was not read.")
                       .arg(zip.name()));
    return std::move(handler.sheets);
}
