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
#include <cmath>
#include <optional>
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

// A spreadsheet's or a program's mark for a value not measured.
bool missingMark(std::string_view text)
{
    for (const std::string_view mark : {"NA", "N/A", "n/a", "na", "NaN", "nan", "#N/A", "-", "--",
                                        ".", "?", "missing", "null", "NULL", "none"})
        if (text == mark) return true;
    return false;
}

// A row under a header of width fields: a number and two cells or more, no wider than the header
// (or one wider, for row names); the first row fills the header, so that a title line over a
// table is no header of it. Under a header of one column: one number alone. With blanks between
// the cells, a comma or semicolon is not part of one (a pair's value line "1,2" under a label of
// two words).
bool rowUnder(const FieldSplitter& row, std::size_t width, bool first, char separator)
{
    const bool fits = width == 1
                          ? row.numbers() == 1 && row.cellCount() == 1
                          : row.numbers() > 0 && row.cellCount() >= 2 &&
                                row.fields() <= width + 1 && (!first || row.cellCount() >= width);
    if (!fits) return false;
    if (separator == ' ')
        for (const ImportCell& cell : row.cells())
            if (cell.kind == ImportCell::Other &&
                cell.text.find_first_of(",;") != std::string::npos)
                return false;
    return true;
}

} // namespace

void LayoutSniffer::lineHead(std::string_view head)
{
    if (m_decided) return;
    for (std::size_t i = 0; i < 4; ++i) {
        m_splitters[i].start(formatFor(kSeparators[i]), kTableColumns, false, true);
        m_splitters[i].feed(head);
    }
    if (m_headerWidth > 0) {
        m_row.start(m_format.fields, kTableColumns, false, true);
        m_row.feed(head);
    }
}

void LayoutSniffer::linePart(std::string_view part)
{
    if (m_decided) return;
    for (FieldSplitter& splitter : m_splitters)
        splitter.feed(part);
    if (m_headerWidth > 0) m_row.feed(part);
}

void LayoutSniffer::lineEnd(const ScannedLine& line)
{
    if (m_decided) return;
    ++m_lines;
    for (FieldSplitter& splitter : m_splitters)
        splitter.end();
    if (m_headerWidth > 0) m_row.end();
    if (m_lines == 1) {
        m_maybeResults = line.complete && ResultsReader::firstLine(line.head);
    } else if (m_lines == 2 && m_maybeResults) {
        if (line.complete && ResultsReader::secondLine(line.head)) {
            decide(ImportLayout::Results);
            return;
        }
        m_maybeResults = false;
    }
    if (line.blank) return;
    ++m_nonBlank;
    if (m_headerWidth > 0) {
        if (rowUnder(m_row, m_headerWidth, m_rows == 0, m_format.fields.separator)) {
            // Two or more named columns over a row that fills them: a table, wherever it
            // stands. One column needs two rows, or a name between quotes.
            if (++m_rows == 2 || m_headerWidth > 1) decide(ImportLayout::Table);
            return;
        }
        // Not a header after all; this line may be one.
        m_headerWidth = 0;
        m_rows = 0;
    }
    if (line.number > kMaxLinesAbove + 1) {
        decide(ImportLayout::Pairs);
        return;
    }
    // The separator is the first of tab, semicolon and comma that the line holds outside
    // quotes; blanks only when it holds none of them.
    std::size_t chosen = 3;
    for (std::size_t i = 0; i < 3; ++i)
        if (m_splitters[i].sawSeparator()) {
            chosen = i;
            break;
        }
    if (namesColumns(m_splitters[chosen])) {
        m_format.fields = formatFor(kSeparators[chosen]);
        m_headerWidth = m_splitters[chosen].fields();
        m_quotedHeader = false;
    } else if (m_nonBlank == 1 && namesOneColumn(m_splitters)) {
        // One column only from the first line: a name over numbers below other lines is a
        // pair's label.
        m_format.fields = formatFor(',');
        m_headerWidth = 1;
        m_quotedHeader = m_splitters[3].cells().front().quoted;
    } else {
        return;
    }
    m_format.header = true;
    m_format.skipLines = line.number - 1;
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
        const std::vector<ImportCell>& cells = m_row.cells();
        if (line.number <= m_format.skipLines) {
            if (m_survey.linesAbove.size() < kMaxSkippedLines) {
                std::vector<std::string> texts;
                for (const ImportCell& cell : cells)
                    texts.push_back(cell.text);
                m_survey.linesAbove.push_back(std::move(texts));
            }
            if (m_row.numbers() > 0 && m_row.otherCells() == 0) m_survey.numbersAbove = true;
            return;
        }
        if (line.blank) return;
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
                if (cell.value == std::trunc(cell.value)) ++column.wholeNumbers;
                if (cell.text.find('.') != std::string::npos) ++m_survey.decimalPointCells;
            } else {
                ++column.others;
                if (cell.text.size() > FieldSplitter::kShortCell) ++column.longOthers;
                if (decimalCommaCell(cell.text)) ++m_survey.decimalCommaCells;
            }
            if (!column.moreLabels) {
                const auto found = std::find(column.labels.begin(), column.labels.end(), cell.text);
                if (found != column.labels.end()) {
                    ++column.labelCounts[static_cast<std::size_t>(found - column.labels.begin())];
                } else if (column.labels.size() < TableSurvey::kKeptLabels) {
                    column.labels.push_back(cell.text);
                    column.labelCounts.push_back(1);
                } else {
                    column.moreLabels = true;
                }
            }
        }
        if (cells.empty()) m_firstColumnDistinct = false;
        if (m_row.numbers() == 0 &&
            std::any_of(cells.begin(), cells.end(), [](const ImportCell& c) {
                return c.kind == ImportCell::Other && !missingMark(c.text);
            }))
            ++m_survey.textRows;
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
    const bool markUnknown = separator != ',';
    // Without commas between the cells, the cells tell the decimal mark: a comma when some read
    // as numbers only with it and none is written with a point. With semicolons, where a comma is
    // the custom, also when no cell says either way.
    if (markUnknown) first.fields.decimalComma = false;
    TableSurvey survey = surveyOnce(text, first);
    const bool comma =
        survey.decimalPointCells == 0 && (survey.decimalCommaCells > 0 || separator == ';');
    if (markUnknown && comma) {
        first.fields.decimalComma = true;
        survey = surveyOnce(text, first);
    }
    return survey;
}

namespace {

// The first line after skipLines lines that is not blank, split by fields; false when none.
class LineAfter : public LineScanner::Reader {
public:
    LineAfter(const FieldFormat& fields, std::size_t skipLines)
        : m_fields(fields)
        , m_skip(skipLines)
    {
    }
    void lineHead(std::string_view head) override
    {
        m_split.start(m_fields, kTableColumns, false, true);
        m_split.feed(head);
    }
    void linePart(std::string_view part) override { m_split.feed(part); }
    void lineEnd(const ScannedLine& line) override
    {
        m_split.end();
        if (m_found || line.number <= m_skip || line.blank) return;
        m_found = true;
        m_row = m_split;
    }
    bool found() const { return m_found; }
    const FieldSplitter& row() const { return m_row; }

private:
    FieldFormat m_fields;
    std::size_t m_skip;
    FieldSplitter m_split, m_row;
    bool m_found = false;
};

// Finds a header as the sniffer finds one in a file, with one separator for every line: a line
// naming two or more columns over a row that fills them. The lines above it, or nothing.
class HeaderFinder : public LineScanner::Reader {
public:
    explicit HeaderFinder(const FieldFormat& fields)
        : m_fields(fields)
    {
    }
    void lineHead(std::string_view head) override
    {
        m_split.start(m_fields, kTableColumns, false, true);
        m_split.feed(head);
    }
    void linePart(std::string_view part) override { m_split.feed(part); }
    void lineEnd(const ScannedLine& line) override
    {
        m_split.end();
        if (m_done || line.blank) return;
        if (m_width > 0 && rowUnder(m_split, m_width, true, m_fields.separator)) {
            m_done = true;
            return;
        }
        m_width = 0;
        if (line.number > kMaxLinesAbove + 1) {
            m_done = true;
            m_header.reset();
            return;
        }
        if (namesColumns(m_split)) {
            m_width = m_split.fields();
            m_header = line.number - 1;
        } else {
            m_header.reset();
        }
    }
    // The lines above the header, once a row has confirmed it.
    std::optional<std::size_t> linesAbove() const { return m_done ? m_header : std::nullopt; }

private:
    FieldFormat m_fields;
    FieldSplitter m_split;
    std::size_t m_width = 0;
    std::optional<std::size_t> m_header;
    bool m_done = false;
};

} // namespace

bool headerBelow(std::string_view text, const FieldFormat& fields, std::size_t skipLines)
{
    LineAfter after(fields, skipLines);
    LineScanner scanner(after);
    scanner.feed(text);
    scanner.finish();
    return after.found() && after.row().numbers() == 0 && after.row().otherCells() > 0;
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
    // One cell a line, a name maybe of several words over numbers: a column, not a row of words.
    if (separator == ' ') {
        std::size_t nonBlank = 0;
        bool oneWordBelow = true;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            const std::size_t first = line.find_first_not_of(" \t");
            if (first != std::string_view::npos) {
                const std::size_t last = line.find_last_not_of(" \t");
                if (nonBlank > 0 && line.substr(first, last - first + 1).find_first_of(" \t") !=
                                        std::string_view::npos)
                    oneWordBelow = false;
                ++nonBlank;
            }
            start = end + 1;
        }
        if (nonBlank >= 2 && oneWordBelow) separator = '\t';
    }
    format.fields = formatFor(separator);
    HeaderFinder finder(format.fields);
    LineScanner scanner(finder);
    scanner.feed(text);
    scanner.finish();
    if (const std::optional<std::size_t> above = finder.linesAbove()) {
        format.skipLines = *above;
        format.header = true;
    } else {
        // A first row without a number is a header.
        format.header = headerBelow(text, format.fields, 0);
    }
    return format;
}

namespace {
// The most distinct whole numbers a column of group codes holds.
constexpr std::size_t kMaxCodes = 20;
} // namespace

ImportPreview::ImportPreview(std::string text, const TableFormat& format, bool fromFile,
                             std::size_t maxValues, std::size_t maxGroups)
    : m_text(std::move(text))
    , m_fromFile(fromFile)
    , m_maxValues(maxValues)
    , m_maxGroups(maxGroups)
    , m_survey(surveyTable(m_text, format))
{
    chooseDefaults();
    if (m_fromFile) preferPairs();
}

void ImportPreview::preferPairs()
{
    if (!m_survey.numbersAbove && m_survey.textRows == 0) return;
    PairsReader pairs(m_maxValues, m_maxGroups);
    const std::vector<ImportItem> items = readText(pairs, m_text);
    if (items.empty() || !pairs.report().refusedLines.empty() || pairs.report().tooManyValues)
        return;
    m_options.layout = ImportOptions::Layout::Pairs;
}

void ImportPreview::chooseDefaults()
{
    m_options = defaultOptions();
}

ImportOptions ImportPreview::defaultOptions() const
{
    ImportOptions options;
    options.format = m_survey.format;
    const std::vector<std::size_t> choosable = choosableColumns();
    std::vector<std::size_t> values, groupColumns;
    for (const std::size_t j : choosable) {
        const ColumnSurvey& c = m_survey.columns[j];
        if (c.numbers > 0 && c.longOthers == 0) values.push_back(j);
        // Text (or numbers between quotes, as R writes a factor) that repeats: group labels.
        if (c.unquotedNumbers == 0 && !c.moreLabels && c.labels.size() >= 2 &&
            c.labels.size() < m_survey.rows && c.labels.size() <= m_maxGroups)
            groupColumns.push_back(j);
        // Whole numbers of a few values, each repeated: group codes (R's airquality$Month).
        const bool codes = c.others == 0 && c.numbers > 0 && c.wholeNumbers == c.numbers &&
                           !c.moreLabels && c.labels.size() >= 2 &&
                           c.labels.size() <= std::min<std::size_t>(kMaxCodes, m_maxGroups) &&
                           std::all_of(c.labelCounts.begin(), c.labelCounts.end(),
                                       [](std::size_t n) { return n >= 2; });
        if (codes && c.unquotedNumbers > 0) groupColumns.push_back(j);
    }
    std::vector<std::size_t> plainValues;
    for (const std::size_t j : values)
        if (m_survey.columns[j].unquotedNumbers > 0 &&
            std::find(groupColumns.begin(), groupColumns.end(), j) == groupColumns.end())
            plainValues.push_back(j);
    if (!groupColumns.empty() && !plainValues.empty()) {
        options.layout = ImportOptions::Layout::LongTable;
        options.valueColumn = plainValues.front();
        options.groupColumn = *std::min_element(
            groupColumns.begin(), groupColumns.end(), [this](std::size_t a, std::size_t b) {
                return m_survey.columns[a].labels.size() < m_survey.columns[b].labels.size();
            });
    } else {
        options.layout = ImportOptions::Layout::Columns;
        options.valueColumn = values.empty() ? (choosable.empty() ? 0 : choosable[0]) : values[0];
        options.groupColumn = options.valueColumn;
        for (const std::size_t j : choosable)
            if (j != options.valueColumn) {
                options.groupColumn = j;
                break;
            }
    }
    options.columns = values;
    return options;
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

void ImportPreview::setSkipLines(std::size_t lines)
{
    lines = std::min(lines, kMaxSkippedLines);
    if (lines == m_options.format.skipLines) return;
    TableFormat format = m_options.format;
    format.skipLines = lines;
    format.header = headerBelow(m_text, format.fields, lines);
    const ImportOptions::Layout layout = m_options.layout;
    m_survey = surveyTable(m_text, format);
    // Other lines, other columns: they are offered anew, the layout kept.
    chooseDefaults();
    if (layout == ImportOptions::Layout::Pairs) m_options.layout = layout;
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
    return readWith(m_options, report);
}

std::vector<ImportItem> ImportPreview::readWith(const ImportOptions& options,
                                                ImportReport& report) const
{
    std::unique_ptr<ImportReader> reader;
    switch (options.layout) {
    case ImportOptions::Layout::Columns: {
        std::vector<std::string> names;
        for (const ColumnSurvey& column : m_survey.columns)
            names.push_back(column.name);
        reader = std::make_unique<ColumnsReader>(m_maxValues, m_maxGroups, options.format,
                                                 options.columns, names);
        break;
    }
    case ImportOptions::Layout::LongTable:
        reader = std::make_unique<LongTableReader>(m_maxValues, m_maxGroups, options.format,
                                                   options.valueColumn, options.groupColumn);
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

std::size_t ImportPreview::groupsWith(const ImportOptions& options) const
{
    ImportReport report;
    std::size_t groups = 0;
    for (const ImportItem& item : readWith(options, report))
        groups += item.isTest ? 0 : 1;
    return groups;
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
    if (outcome.groups.empty()) {
        // Say which layout would read groups, so that the user need not try each.
        const ImportOptions chosen = defaultOptions();
        std::vector<std::pair<ImportOptions::Layout, const char*>> layouts = {
            {ImportOptions::Layout::LongTable, "Read as a long table"},
            {ImportOptions::Layout::Columns, "Read as columns"}};
        if (m_fromFile) layouts.emplace_back(ImportOptions::Layout::Pairs, "Read as pairs");
        for (const auto& [layout, words] : layouts) {
            if (layout == m_options.layout) continue;
            ImportOptions options = chosen;
            options.layout = layout;
            const std::size_t groups = groupsWith(options);
            if (groups == 0) continue;
            outcome.otherLayout = std::string(words) + ", it gives " +
                                  NumberText::integer(static_cast<std::int64_t>(groups)) +
                                  (groups == 1 ? " group." : " groups.");
            break;
        }
    }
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
