// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ImportLayout.h"

#include "files/LongTableReader.h"
#include "files/PairsReader.h"
#include "files/ResultsReader.h"
#include "files/SheetTable.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr char kSeparators[4] = {'\t', ';', ',', ' '};

FieldFormat formatFor(char separator)
{
    // With semicolons (and, until the cells say otherwise, tabs and blanks) a comma inside a
    // number is its decimal mark; with commas it cannot be.
    return {separator, separator != ',', true};
}

// A first line that names two or more columns: at least two fields with a name, none of them a
// number written as such.
bool namesColumns(const FieldSplitter& line)
{
    if (line.fields() < 2) return false;
    std::size_t names = 0;
    for (const ImportCell& cell : line.cells()) {
        if (cell.kind == ImportCell::Number && !cell.quoted) return false;
        if (cell.kind != ImportCell::Empty) ++names;
    }
    return names >= 2 && !line.numbersPastKept();
}

// A first line that names one column: one field however it is split (blanks inside quotes
// only), not a number written as such.
bool namesOneColumn(const FieldSplitter (&splitters)[4])
{
    for (const FieldSplitter& splitter : splitters)
        if (splitter.fields() != 1 || splitter.cells().empty()) return false;
    const ImportCell& cell = splitters[3].cells().front();
    return cell.kind == ImportCell::Other || (cell.kind == ImportCell::Number && cell.quoted);
}

// A cell that reads as a number only with its comma taken for a decimal mark: "4,1".
bool decimalCommaCell(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 >= text.size() ||
        text.find(',', comma + 1) != std::string_view::npos || text.find('.') != text.npos)
        return false;
    std::string point(text);
    point[comma] = '.';
    return parseWholeNumber(point).has_value();
}

} // namespace

void LayoutSniffer::lineHead(std::string_view head)
{
    if (m_decided) return;
    if (m_lines == 0) {
        for (std::size_t i = 0; i < 4; ++i) {
            m_splitters[i].start(formatFor(kSeparators[i]), kTableColumns, false, true);
            m_splitters[i].feed(head);
        }
    } else if (m_headerWidth > 0) {
        m_row.start(m_format.fields, kTableColumns, false, true);
        m_row.feed(head);
    }
}

void LayoutSniffer::linePart(std::string_view part)
{
    if (m_decided) return;
    if (m_lines == 0) {
        for (FieldSplitter& splitter : m_splitters)
            splitter.feed(part);
    } else if (m_headerWidth > 0) {
        m_row.feed(part);
    }
}

void LayoutSniffer::lineEnd(const ScannedLine& line)
{
    if (m_decided) return;
    ++m_lines;
    if (m_lines == 1) {
        m_maybeResults = line.complete && ResultsReader::firstLine(line.head);
        for (FieldSplitter& splitter : m_splitters)
            splitter.end();
        // The separator is the first of tab, semicolon and comma that the line holds outside
        // quotes; blanks only when it holds none of them.
        std::size_t chosen = 3;
        for (std::size_t i = 0; i < 3; ++i)
            if (m_splitters[i].sawSeparator()) {
                chosen = i;
                break;
            }
        if (!line.blank && namesColumns(m_splitters[chosen])) {
            m_format.fields = formatFor(kSeparators[chosen]);
            m_format.header = true;
            m_headerWidth = m_splitters[chosen].fields();
        } else if (!line.blank && namesOneColumn(m_splitters)) {
            m_format.fields = formatFor(',');
            m_format.header = true;
            m_headerWidth = 1;
            m_quotedHeader = m_splitters[3].cells().front().quoted;
        }
        if (!m_maybeResults && m_headerWidth == 0) decide(ImportLayout::Pairs);
        return;
    }
    if (m_lines == 2 && m_maybeResults) {
        if (line.complete && ResultsReader::secondLine(line.head)) {
            decide(ImportLayout::Results);
            return;
        }
        m_maybeResults = false;
        if (m_headerWidth == 0) {
            decide(ImportLayout::Pairs);
            return;
        }
    }
    if (line.blank) return;
    m_row.end();
    // A row holds a number, two cells or more (a pair's value line "1,2" under a label of two
    // words is one cell with tabs or blanks between cells) and is no wider than the header (or
    // one wider, for row names); with blanks between the cells, a comma or semicolon is not part
    // of one.
    const std::size_t width = m_row.fields();
    // One column: a number alone on its line.
    bool row = m_headerWidth == 1
                   ? m_row.numbers() == 1 && m_row.cellCount() == 1
                   : m_row.numbers() > 0 && m_row.cellCount() >= 2 && width <= m_headerWidth + 1;
    if (m_format.fields.separator == ' ')
        for (const ImportCell& cell : m_row.cells())
            if (cell.kind == ImportCell::Other &&
                cell.text.find_first_of(",;") != std::string::npos)
                row = false;
    if (!row) {
        decide(ImportLayout::Pairs);
        return;
    }
    if (++m_rows == 2) decide(ImportLayout::Table);
}

void LayoutSniffer::finish()
{
    if (!m_decided)
        // Over one number, a name is a pair's label, unless it is quoted as tables quote it.
        decide(m_headerWidth > 0 && m_rows > 0 &&
                       (m_headerWidth > 1 || m_rows > 1 || m_quotedHeader)
                   ? ImportLayout::Table
                   : ImportLayout::Pairs);
}

void LayoutSniffer::decide(ImportLayout layout)
{
    m_decided = true;
    m_layout = layout;
}

namespace {

// Reads a table whole for its survey.
class Surveyor : public LineScanner::Reader {
public:
    explicit Surveyor(const TableFormat& format)
        : m_format(format)
    {
        m_survey.format = format;
        m_headerPending = format.header;
    }

    void lineHead(std::string_view head) override
    {
        m_row.start(m_format.fields, kTableColumns, false, true);
        m_row.feed(head);
    }
    void linePart(std::string_view part) override { m_row.feed(part); }
    void lineEnd(const ScannedLine& line) override
    {
        m_row.end();
        if (line.blank) return;
        const std::vector<ImportCell>& cells = m_row.cells();
        if (m_headerPending) {
            m_headerPending = false;
            m_headerWidth = m_row.fields();
            std::vector<std::string> texts;
            for (const ImportCell& cell : cells)
                texts.push_back(cell.text);
            m_header = texts;
            m_survey.firstRows.push_back(std::move(texts));
            return;
        }
        ++m_survey.rows;
        const std::size_t width = m_row.fields();
        m_maxWidth = std::max(m_maxWidth, width);
        if (width > m_headerWidth) ++m_wider;
        if (m_row.numbersPastKept()) m_pastKept = true;
        if (m_survey.columns.size() < cells.size()) m_survey.columns.resize(cells.size());
        std::vector<std::string> texts;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const ImportCell& cell = cells[j];
            ColumnSurvey& column = m_survey.columns[j];
            if (m_survey.firstRows.size() <= TableSurvey::kShownRows) texts.push_back(cell.text);
            if (j == 0 && m_firstColumnDistinct) {
                m_firstColumnDistinct = cell.kind != ImportCell::Empty &&
                                        m_firstColumn.size() < kDistinctLimit &&
                                        m_firstColumn.insert(cell.text).second;
            }
            if (cell.kind == ImportCell::Empty) continue;
            if (cell.kind == ImportCell::Number) {
                ++column.numbers;
                if (!cell.quoted) ++column.unquotedNumbers;
                if (cell.text.find('.') != std::string::npos) ++m_survey.decimalPointCells;
            } else {
                ++column.others;
                if (cell.text.size() > FieldSplitter::kShortCell) ++column.longOthers;
                if (decimalCommaCell(cell.text)) ++m_survey.decimalCommaCells;
            }
            if (!column.moreLabels && std::find(column.labels.begin(), column.labels.end(),
                                                cell.text) == column.labels.end()) {
                if (column.labels.size() < TableSurvey::kKeptLabels)
                    column.labels.push_back(cell.text);
                else
                    column.moreLabels = true;
            }
        }
        if (cells.empty()) m_firstColumnDistinct = false;
        if (m_survey.firstRows.size() <= TableSurvey::kShownRows)
            m_survey.firstRows.push_back(std::move(texts));
    }

    TableSurvey finish()
    {
        TableSurvey& s = m_survey;
        const std::size_t width = std::max(m_headerWidth, m_maxWidth);
        if (s.columns.size() < width) s.columns.resize(width);
        if (!m_format.header) {
            s.table = true;
            return std::move(s);
        }
        // Every row one wider than the header: the first column holds row names, which the
        // header does not name.
        const bool shifted = s.rows > 0 && m_wider == s.rows && m_maxWidth == m_headerWidth + 1;
        s.table = !m_pastKept && (m_wider == 0 || shifted);
        for (std::size_t j = 0; j < s.columns.size(); ++j) {
            const std::size_t named = shifted ? j - 1 : j;
            if ((!shifted || j > 0) && named < m_header.size()) s.columns[j].name = m_header[named];
        }
        if (shifted && !s.firstRows.empty()) s.firstRows[0].insert(s.firstRows[0].begin(), "");
        // An unnamed first column whose every cell is different names the rows, as R's
        // write.csv writes them.
        s.rowNames = shifted || (s.rows > 1 && !s.columns.empty() && s.columns[0].name.empty() &&
                                 m_firstColumnDistinct && m_firstColumn.size() == s.rows);
        return std::move(s);
    }

private:
    static constexpr std::size_t kDistinctLimit = 1'000'000;

    TableFormat m_format;
    TableSurvey m_survey;
    FieldSplitter m_row;
    bool m_headerPending = false;
    std::size_t m_headerWidth = 0;
    std::vector<std::string> m_header;
    std::size_t m_maxWidth = 0;
    std::size_t m_wider = 0;
    bool m_pastKept = false;
    bool m_firstColumnDistinct = true;
    std::unordered_set<std::string> m_firstColumn;
};

TableSurvey surveyOnce(std::string_view text, const TableFormat& format)
{
    Surveyor surveyor(format);
    LineScanner scanner(surveyor);
    scanner.feed(text);
    scanner.finish();
    return surveyor.finish();
}

} // namespace

TableSurvey surveyTable(std::string_view text, const TableFormat& format)
{
    TableFormat first = format;
    const char separator = format.fields.separator;
    const bool markUnknown = separator == '\t' || separator == ' ';
    // With tabs or blanks the cells tell the decimal mark: a comma when some read as numbers only
    // with it and none is written with a point.
    if (markUnknown) first.fields.decimalComma = false;
    TableSurvey survey = surveyOnce(text, first);
    if (markUnknown && survey.decimalCommaCells > 0 && survey.decimalPointCells == 0) {
        first.fields.decimalComma = true;
        survey = surveyOnce(text, first);
    }
    return survey;
}

TableFormat pastedBlockFormat(std::string_view text)
{
    TableFormat format;
    char separator = ' ';
    for (const char candidate : {'\t', ';', ','})
        if (text.find(candidate) != std::string_view::npos) {
            separator = candidate;
            break;
        }
    format.fields = formatFor(separator);
    // A first row without a number is a header.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    std::string_view first = start == std::string_view::npos ? "" : text.substr(start);
    first = first.substr(0, first.find_first_of("\r\n"));
    FieldSplitter row;
    row.start(format.fields, kTableColumns, false);
    row.feed(first);
    row.end();
    format.header = row.numbers() == 0 && row.otherCells() > 0;
    return format;
}

ImportPreview::ImportPreview(std::string text, const TableFormat& format, bool fromFile,
                             std::size_t maxValues, std::size_t maxGroups)
    : m_text(std::move(text))
    , m_fromFile(fromFile)
    , m_maxValues(maxValues)
    , m_maxGroups(maxGroups)
    , m_survey(surveyTable(m_text, format))
{
    chooseDefaults();
}

void ImportPreview::chooseDefaults()
{
    m_options.format = m_survey.format;
    const std::vector<std::size_t> choosable = choosableColumns();
    std::vector<std::size_t> values, groupColumns;
    for (const std::size_t j : choosable) {
        const ColumnSurvey& c = m_survey.columns[j];
        if (c.numbers > 0 && c.longOthers == 0) values.push_back(j);
        // Text (or numbers between quotes, as R writes a factor) that repeats: group labels.
        if (c.unquotedNumbers == 0 && !c.moreLabels && c.labels.size() >= 2 &&
            c.labels.size() < m_survey.rows && c.labels.size() <= m_maxGroups)
            groupColumns.push_back(j);
    }
    std::vector<std::size_t> plainValues;
    for (const std::size_t j : values)
        if (m_survey.columns[j].unquotedNumbers > 0 &&
            std::find(groupColumns.begin(), groupColumns.end(), j) == groupColumns.end())
            plainValues.push_back(j);
    if (!groupColumns.empty() && !plainValues.empty()) {
        m_options.layout = ImportOptions::Layout::LongTable;
        m_options.valueColumn = plainValues.front();
        m_options.groupColumn = *std::min_element(
            groupColumns.begin(), groupColumns.end(), [this](std::size_t a, std::size_t b) {
                return m_survey.columns[a].labels.size() < m_survey.columns[b].labels.size();
            });
    } else {
        m_options.layout = ImportOptions::Layout::Columns;
        m_options.valueColumn = values.empty() ? (choosable.empty() ? 0 : choosable[0]) : values[0];
        m_options.groupColumn = m_options.valueColumn;
        for (const std::size_t j : choosable)
            if (j != m_options.valueColumn) {
                m_options.groupColumn = j;
                break;
            }
    }
    m_options.columns = values;
}

void ImportPreview::setSheets(std::vector<Sheet> sheets, std::size_t chosen)
{
    if (sheets.empty()) return;
    m_sheets = std::move(sheets);
    m_sheet = std::min(chosen, m_sheets.size() - 1);
    m_sheets[m_sheet].text.clear(); // held as the preview's text
}

void ImportPreview::setSheet(std::size_t sheet)
{
    if (sheet >= m_sheets.size() || sheet == m_sheet) return;
    std::swap(m_sheets[m_sheet].text, m_text);
    m_sheet = sheet;
    std::swap(m_sheets[m_sheet].text, m_text);
    m_survey = surveyTable(m_text, sheetTableFormat(m_text));
    chooseDefaults();
}

void ImportPreview::setLayout(ImportOptions::Layout layout)
{
    if (layout == ImportOptions::Layout::Pairs && !m_fromFile) return;
    m_options.layout = layout;
}

void ImportPreview::setColumns(std::vector<std::size_t> columns)
{
    const std::vector<std::size_t> choosable = choosableColumns();
    std::erase_if(columns, [&choosable](std::size_t j) {
        return std::find(choosable.begin(), choosable.end(), j) == choosable.end();
    });
    m_options.columns = std::move(columns);
}

void ImportPreview::setValueColumn(std::size_t column)
{
    if (column < m_survey.columns.size()) m_options.valueColumn = column;
}

void ImportPreview::setGroupColumn(std::size_t column)
{
    if (column < m_survey.columns.size()) m_options.groupColumn = column;
}

void ImportPreview::setDecimalComma(bool comma)
{
    const char separator = m_survey.format.fields.separator;
    if (separator == ',' || m_survey.format.fields.decimalComma == comma) return;
    TableFormat format = m_survey.format;
    format.fields.decimalComma = comma;
    // Surveyed again as it is, the mark kept as chosen.
    const ImportOptions kept = m_options;
    Surveyor surveyor(format);
    LineScanner scanner(surveyor);
    scanner.feed(m_text);
    scanner.finish();
    m_survey = surveyor.finish();
    m_options = kept;
    m_options.format = format;
}

std::vector<std::size_t> ImportPreview::choosableColumns() const
{
    std::vector<std::size_t> columns;
    for (std::size_t j = 0; j < m_survey.columns.size(); ++j)
        if (!(m_survey.rowNames && j == 0)) columns.push_back(j);
    return columns;
}

std::string ImportPreview::columnName(std::size_t column) const
{
    const std::string name =
        column < m_survey.columns.size() ? groupNameFrom(m_survey.columns[column].name) : "";
    return name.empty() ? "Column " + NumberText::integer(static_cast<std::int64_t>(column) + 1)
                        : name;
}

std::string ImportPreview::separatorName() const
{
    switch (m_options.format.fields.separator) {
    case '\t':
        return "tab";
    case ';':
        return "semicolon";
    case ',':
        return "comma";
    default:
        return "blanks";
    }
}

std::string ImportPreview::decimalMarkName() const
{
    return m_options.format.fields.decimalComma ? "comma" : "point";
}

std::string ImportPreview::layoutName() const
{
    switch (m_options.layout) {
    case ImportOptions::Layout::Columns:
        return "Columns: each column is a group";
    case ImportOptions::Layout::LongTable:
        return "Long table: one column of values, one naming the group of each row";
    case ImportOptions::Layout::Pairs:
        return "Pairs: a label line, then a line of values";
    }
    return {};
}

std::vector<ImportItem> ImportPreview::read(ImportReport& report) const
{
    std::unique_ptr<ImportReader> reader;
    switch (m_options.layout) {
    case ImportOptions::Layout::Columns: {
        std::vector<std::string> names;
        for (const ColumnSurvey& column : m_survey.columns)
            names.push_back(column.name);
        reader = std::make_unique<ColumnsReader>(m_maxValues, m_maxGroups, m_options.format,
                                                 m_options.columns, names);
        break;
    }
    case ImportOptions::Layout::LongTable:
        reader = std::make_unique<LongTableReader>(m_maxValues, m_maxGroups, m_options.format,
                                                   m_options.valueColumn, m_options.groupColumn);
        break;
    case ImportOptions::Layout::Pairs:
        reader = std::make_unique<PairsReader>(m_maxValues, m_maxGroups);
        break;
    }
    std::vector<ImportItem> items = readText(*reader, m_text);
    report = reader->report();
    report.rows = !m_sheets.empty();
    return items;
}

ImportPreview::Outcome ImportPreview::outcome() const
{
    ImportReport report;
    Outcome outcome;
    for (const ImportItem& item : read(report)) {
        if (item.isTest) continue;
        PreviewGroup group;
        group.name = groupNameFrom(item.name);
        group.n = item.values.size();
        group.firstValues.assign(item.values.begin(),
                                 item.values.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           item.values.size(), kShownValues)));
        outcome.groups.push_back(std::move(group));
    }
    const bool tooMany = outcome.groups.size() > roomForGroups;
    outcome.notes = importMessage(tooMany ? Module1::kTooManyGroups : "", report);
    return outcome;
}

ImportRead readImport(std::string_view text, std::size_t maxValues, std::size_t maxGroups,
                      std::size_t step)
{
    if (step == 0) step = std::max<std::size_t>(text.size(), 1);
    auto pieces = [&](auto&& feed) {
        for (std::size_t i = 0; i < text.size(); i += step)
            feed(text.substr(i, step));
    };
    LayoutSniffer sniffer;
    LineScanner sniffing(sniffer);
    pieces([&](std::string_view part) { sniffing.feed(part); });
    sniffing.finish();
    sniffer.finish();
    ImportRead result;
    result.layout = sniffer.layout();
    if (result.layout == ImportLayout::Table) {
        const ImportPreview preview(std::string(text), sniffer.format(), true, maxValues,
                                    maxGroups);
        if (preview.survey().table) {
            result.items = preview.read(result.report);
            return result;
        }
        result.layout = ImportLayout::Pairs;
    }
    std::unique_ptr<ImportReader> reader;
    if (result.layout == ImportLayout::Results)
        reader = std::make_unique<ResultsReader>(maxValues, maxGroups);
    else
        reader = std::make_unique<PairsReader>(maxValues, maxGroups);
    LineScanner scanner(*reader);
    pieces([&](std::string_view part) {
        scanner.feed(part);
        for (ImportItem& item : reader->take())
            result.items.push_back(std::move(item));
    });
    scanner.finish();
    reader->finish(scanner.emptyFile());
    for (ImportItem& item : reader->take())
        result.items.push_back(std::move(item));
    result.report = reader->report();
    return result;
}
