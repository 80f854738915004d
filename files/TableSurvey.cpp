// SPDX-License-Identifier: GPL-3.0-or-later
// TableSurvey: reads a table whole to say what it holds, and finds a pasted block's header.
#include "files/TableSurvey.h"

#include "stats/TextToNumber.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

using namespace TableRules;

namespace {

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

} // namespace

TableSurvey surveyOnce(std::string_view text, const TableFormat& format)
{
    Surveyor surveyor(format);
    LineScanner scanner(surveyor);
    scanner.feed(text);
    scanner.finish();
    return surveyor.finish();
}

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
