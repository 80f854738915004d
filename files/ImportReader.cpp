#include "files/ImportReader.h"

#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";
constexpr std::string_view kFormatMessage = "Input file incorrectly formatted";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isBlank);
}

// Blanks, an optional sign, then a digit or a point and a digit: "0 mM", "1st group", "-.5x".
bool beginsWithNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    text.remove_prefix(i);
    if (text.starts_with(kUnicodeMinus))
        text.remove_prefix(kUnicodeMinus.size());
    else if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    if (!text.empty() && text[0] == '.') text.remove_prefix(1);
    return !text.empty() && isDigit(text[0]);
}

std::size_t trimmedLength(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    return text.find_last_not_of(" \t") - first + 1;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t end = text.find(separator);
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return fields;
        text.remove_prefix(end + 1);
    }
}

// A whole number written as such: "12", not "12.5", "1e1" or a text.
bool wholeNumber(std::string_view text, std::size_t& number)
{
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), isDigit))
        return false;
    number = 0;
    for (const char c : text)
        number = number * 10 + static_cast<std::size_t>(c - '0');
    return true;
}

bool groupHeading(std::string_view text, std::size_t& number)
{
    constexpr std::string_view prefix = "Group number ";
    return text.starts_with(prefix) && wholeNumber(text.substr(prefix.size()), number) &&
           number >= 1;
}

} // namespace

void LineList::add(std::size_t first, std::size_t last)
{
    if (m_count > 0 && first <= m_last) first = m_last + 1;
    if (first > last) return;
    m_count += last - first + 1;
    m_last = last;
    if (m_more == 0 && !m_ranges.empty() && first == m_ranges.back().second + 1)
        m_ranges.back().second = last;
    else if (m_more == 0 && m_ranges.size() < kShownRanges)
        m_ranges.emplace_back(first, last);
    else
        m_more += last - first + 1;
}

std::string LineList::text() const
{
    std::string out;
    for (const auto& [first, last] : m_ranges) {
        if (!out.empty()) out += ", ";
        out += NumberText::integer(static_cast<std::int64_t>(first));
        if (last > first) {
            out += '-';
            out += NumberText::integer(static_cast<std::int64_t>(last));
        }
    }
    if (m_more > 0) {
        out += " and ";
        out += NumberText::integer(static_cast<std::int64_t>(m_more));
        out += " more";
    }
    return out;
}

void FieldSplitter::start(char separator, bool decimalComma, std::size_t keptCells,
                          bool stopWhenDamaged)
{
    m_separator = separator;
    m_decimalComma = decimalComma;
    m_keptCells = keptCells;
    m_stopWhenDamaged = stopWhenDamaged;
    m_field.clear();
    m_fieldTooLong = false;
    m_fieldNonBlank = false;
    m_sawSeparator = false;
    m_damaged = false;
    m_pendingEmpty = 0;
    m_numbers = 0;
    m_others = 0;
    m_longOthers = 0;
    m_cellCount = 0;
    m_numbersPastKept = false;
    m_cells.clear();
}

void FieldSplitter::feed(std::string_view part)
{
    while (!part.empty()) {
        if (m_stopWhenDamaged && m_damaged) return;
        const std::size_t end = part.find(m_separator);
        const std::string_view piece = part.substr(0, end);
        if (end != std::string_view::npos && m_field.empty() && !m_fieldTooLong &&
            piece.size() <= kMaxFieldLength) {
            // A whole field in one piece is read where it lies.
            m_sawSeparator = true;
            finishField(piece);
            part.remove_prefix(end + 1);
            continue;
        }
        if (!m_fieldTooLong && m_field.size() + piece.size() > kMaxFieldLength) {
            m_fieldTooLong = true;
            m_fieldNonBlank = !allBlank(m_field);
            m_field.clear();
        }
        if (m_fieldTooLong)
            m_fieldNonBlank = m_fieldNonBlank || !allBlank(piece);
        else
            m_field.append(piece);
        if (end == std::string_view::npos) return;
        m_sawSeparator = true;
        finishField(m_field);
        part.remove_prefix(end + 1);
    }
}

void FieldSplitter::end()
{
    if (!(m_stopWhenDamaged && m_damaged)) finishField(m_field);
}

void FieldSplitter::finishField(std::string_view field)
{
    ImportCell cell;
    if (m_fieldTooLong) {
        cell.kind = m_fieldNonBlank ? ImportCell::Other : ImportCell::Empty;
    } else if (!allBlank(field)) {
        std::optional<double> value;
        if (m_decimalComma && field.find(',') != std::string_view::npos) {
            std::string point(field);
            std::replace(point.begin(), point.end(), ',', '.');
            value = parseWholeNumber(point);
        } else {
            value = parseWholeNumber(field);
        }
        cell.kind = value ? ImportCell::Number : ImportCell::Other;
        cell.value = value.value_or(0);
    }
    switch (cell.kind) {
    case ImportCell::Empty:
        ++m_pendingEmpty;
        break;
    case ImportCell::Number:
        m_damaged = m_damaged || m_pendingEmpty > 0; // an empty field in the middle
        m_pendingEmpty = 0;
        ++m_numbers;
        break;
    case ImportCell::Other:
        m_damaged = true;
        m_pendingEmpty = 0;
        ++m_others;
        if (m_fieldTooLong || trimmedLength(field) > kShortCell) ++m_longOthers;
        break;
    }
    if (m_cellCount < m_keptCells)
        m_cells.push_back(cell);
    else if (cell.kind == ImportCell::Number)
        m_numbersPastKept = true;
    ++m_cellCount;
    m_field.clear();
    m_fieldTooLong = false;
    m_fieldNonBlank = false;
}

std::vector<double> FieldSplitter::values() const
{
    std::vector<double> values;
    for (const ImportCell& cell : m_cells)
        if (cell.kind == ImportCell::Number) values.push_back(cell.value);
    return values;
}

ImportReader::ImportReader(std::size_t maxValues, std::size_t maxGroups)
    : m_maxValues(maxValues)
    , m_maxGroups(maxGroups)
{
    m_head.reserve(kHeadLength);
}

void ImportReader::feed(std::string_view bytes)
{
    if (m_finished) return;
    if (!m_startChecked) {
        // The byte-order mark may arrive in pieces.
        const std::size_t taken = std::min(bytes.size(), kByteOrderMark.size() - m_start.size());
        m_start.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (m_start.size() < kByteOrderMark.size()) return;
        m_startChecked = true;
        if (m_start != kByteOrderMark) scan(m_start);
        m_start.clear();
    }
    scan(bytes);
}

void ImportReader::scan(std::string_view bytes)
{
    if (m_afterCR && !bytes.empty()) {
        m_afterCR = false;
        if (bytes[0] == '\n') bytes.remove_prefix(1);
    }
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    // Most files hold no CR at all: it is looked for once per stretch, not once per line.
    std::size_t nextCR = 0;
    bool crKnown = false;
    std::size_t i = 0;
    while (i < size) {
        if (!crKnown || (nextCR < i)) {
            const auto* cr = static_cast<const char*>(std::memchr(data + i, '\r', size - i));
            nextCR = cr ? static_cast<std::size_t>(cr - data) : size;
            crKnown = true;
        }
        const auto* lf = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
        std::size_t end = lf ? static_cast<std::size_t>(lf - data) : size;
        const bool byCR = nextCR < end;
        if (byCR) end = nextCR;
        const bool complete = byCR || lf;
        const std::string_view line(data + i, end - i);
        if (!complete) {
            consume(line);
            return;
        }
        if (!m_lineHasBytes && !line.empty()) {
            // The whole line lies in these bytes: it is read where it lies.
            m_lineHasBytes = true;
            m_blank = allBlank(line);
            m_headComplete = line.size() <= kHeadLength;
            headReady(line);
        } else {
            consume(line);
        }
        endLine();
        i = end + 1;
        if (byCR) {
            if (i == size)
                m_afterCR = true;
            else if (data[i] == '\n')
                ++i;
        }
    }
}

void ImportReader::consume(std::string_view part)
{
    if (part.empty()) return;
    m_lineHasBytes = true;
    if (m_blank && !allBlank(part)) m_blank = false;
    if (!m_headReady) {
        const std::size_t room = kHeadLength - m_head.size();
        if (part.size() <= room) {
            m_head.append(part);
            return;
        }
        m_head.append(part.substr(0, room));
        part.remove_prefix(room);
        headReady(m_head);
    }
    if (m_splitComma) m_comma.feed(part);
    if (m_splitTab) m_tab.feed(part);
    if (m_splitSemicolon) m_semicolon.feed(part);
}

void ImportReader::headReady(std::string_view text)
{
    m_headReady = true;
    m_headText = text;
    m_begins = beginsWithNumber(text);
    const std::size_t kept = std::max(m_maxValues, m_maxGroups) + 1;
    switch (m_layout) {
    case Layout::Unknown:
        // The first lines are all split: a header or a row with an empty first cell begins with
        // no number.
        m_splitComma = m_splitTab = m_splitSemicolon = true;
        break;
    case Layout::Pairs:
        // A label line is never split: a file of text reads as fast as it can be scanned.
        m_splitComma = m_splitTab = m_begins;
        break;
    case Layout::Columns:
        m_splitComma = m_columnSeparator == ',';
        m_splitTab = m_columnSeparator == '\t';
        m_splitSemicolon = m_columnSeparator == ';';
        break;
    case Layout::Results:
        break;
    }
    // The first lines are split whole: a row of a column file may have empty cells.
    const bool stop = m_layout == Layout::Pairs;
    if (m_splitComma) {
        m_comma.start(',', false, kept, stop);
        m_comma.feed(text);
    }
    if (m_splitTab) {
        m_tab.start('\t', false, kept, stop);
        m_tab.feed(text);
    }
    if (m_splitSemicolon) {
        m_semicolon.start(';', true, kept, stop);
        m_semicolon.feed(text);
    }
}

ImportReader::Kind ImportReader::pairKind(bool blank, bool begins, const FieldSplitter& comma,
                                          const FieldSplitter& tab) const
{
    if (blank) return Kind::Blank;
    if (!begins) return Kind::Text;
    const FieldSplitter& values = comma.sawSeparator() ? comma : tab;
    return values.valueLine() ? Kind::Value : Kind::Damaged;
}

const FieldSplitter& ImportReader::columnSplitter() const
{
    return m_columnSeparator == ',' ? m_comma : m_columnSeparator == '\t' ? m_tab : m_semicolon;
}

void ImportReader::endLine()
{
    if (!m_headReady) {
        m_headComplete = true;
        headReady(m_head);
    }
    if (m_splitComma) m_comma.end();
    if (m_splitTab) m_tab.end();
    if (m_splitSemicolon) m_semicolon.end();
    if (!m_blank) m_anyContent = true;
    switch (m_layout) {
    case Layout::Unknown:
        // A results file: "Group number 1", then "Data values". A pair file whose first label
        // happens to be "Group number 1" stays a pair file.
        if (m_line == 1) m_firstIsGroupHeading = m_headComplete && m_headText == "Group number 1";
        if (m_line == 2 && m_firstIsGroupHeading && m_headComplete && m_headText == "Data values") {
            m_layout = Layout::Results;
            m_early.clear();
            resultsLine(1, "Group number 1", true);
            resultsLine(m_line, m_headText, true);
            break;
        }
        m_early.push_back({m_line, m_blank, m_begins, m_splitComma ? m_comma : FieldSplitter(),
                           m_splitTab ? m_tab : FieldSplitter(),
                           m_splitSemicolon ? m_semicolon : FieldSplitter()});
        if (m_early.size() == 3) decideLayout();
        break;
    case Layout::Pairs: {
        const FieldSplitter& values = m_comma.sawSeparator() ? m_comma : m_tab;
        pairsLine(m_line, pairKind(m_blank, m_begins, m_comma, m_tab), values);
        break;
    }
    case Layout::Columns:
        columnsLine(m_line, columnSplitter());
        break;
    case Layout::Results:
        resultsLine(m_line, m_headText, m_headComplete);
        break;
    }
    ++m_line;
    m_head.clear();
    m_headText = {};
    m_headReady = m_headComplete = false;
    m_blank = true;
    m_begins = false;
    m_lineHasBytes = false;
    m_splitComma = m_splitTab = m_splitSemicolon = false;
}

void ImportReader::decideLayout()
{
    std::vector<EarlyLine> early = std::move(m_early);
    m_early.clear();
    if (early.size() == 3) {
        if (const char separator = columnSeparator(early)) {
            m_layout = Layout::Columns;
            m_columnSeparator = separator;
            columnsLine(early[1].number, early[1].at(separator));
            columnsLine(early[2].number, early[2].at(separator));
            return;
        }
    }
    m_layout = Layout::Pairs;
    for (const EarlyLine& line : early)
        pairsLine(line.number, pairKind(line.blank, line.begins, line.comma, line.tab),
                  line.comma.sawSeparator() ? line.comma : line.tab);
}

// The separator of a column file, or 0 when the first three lines are no header and two rows.
char ImportReader::columnSeparator(const std::vector<EarlyLine>& early) const
{
    const EarlyLine& header = early[0];
    const EarlyLine& second = early[1];
    const EarlyLine& third = early[2];
    if (pairKind(header.blank, header.begins, header.comma, header.tab) == Kind::Value) return 0;
    // Two value lines in a row cannot be pairs: the file is in columns under a header. Rows
    // with empty cells count too, since as pairs they would be refused both.
    if (second.begins && third.begins) {
        auto saw = [&](auto member) {
            return (second.*member).sawSeparator() || (third.*member).sawSeparator();
        };
        const char separator = saw(&EarlyLine::semicolon) ? ';'
                               : saw(&EarlyLine::comma)   ? ','
                                                          : '\t';
        auto row = [separator](const EarlyLine& line) {
            return line.at(separator).numbers() > 0 && line.at(separator).otherCells() == 0;
        };
        if (row(second) && row(third)) return separator;
    }
    // A spreadsheet's missing values: under a header of two or more names, two rows no wider
    // than it, each with a number and otherwise only empty or short cells ("NA", "-"). A pair
    // label such as "Treated, day 1" after a value line has no number field, and a header
    // field is never a number, so that "Dose, 5" before a value line stays a pair label.
    for (const char separator : {';', ',', '\t'}) {
        const FieldSplitter& names = header.at(separator);
        if (names.fields() < 2 || names.numbers() > 0) continue;
        auto row = [&names, separator](const EarlyLine& line) {
            const FieldSplitter& cells = line.at(separator);
            return cells.fields() <= names.fields() && cells.numbers() > 0 &&
                   cells.longOtherCells() == 0;
        };
        if (row(second) && row(third)) return separator;
    }
    return 0;
}

void ImportReader::finish()
{
    if (m_finished) return;
    if (!m_startChecked) {
        m_startChecked = true;
        scan(m_start);
        m_start.clear();
    }
    if (m_lineHasBytes) endLine();
    if (m_layout == Layout::Unknown) decideLayout();
    switch (m_layout) {
    case Layout::Pairs:
        pairsEnd();
        break;
    case Layout::Columns:
        columnsEnd();
        break;
    case Layout::Results:
        resultsEnd();
        break;
    case Layout::Unknown:
        break;
    }
    m_finished = true;
}

std::vector<ImportReader::Item> ImportReader::take()
{
    std::vector<Item> items = std::move(m_items);
    m_items.clear();
    return items;
}

void ImportReader::addGroup(std::vector<double> values, std::size_t count)
{
    Item item;
    item.values = std::move(values);
    item.count = count;
    m_items.push_back(std::move(item));
    ++m_groups;
}

// Pairs: a label line, then a value line. Only the last of several label lines in a row counts;
// a line that begins with a number but is no value line is a label only when a value line follows.
void ImportReader::pairsLine(std::size_t number, Kind kind, const FieldSplitter& values)
{
    if (m_pendingDamaged != 0) {
        const std::size_t damaged = m_pendingDamaged;
        m_pendingDamaged = 0;
        if (kind == Kind::Value) {
            pairsGroup(damaged, number, values);
            m_labelBefore = false;
            m_lastTextLabel = 0;
            return;
        }
        m_refused.add(damaged);
        m_labelBefore = false;
        m_lastTextLabel = 0;
    }
    switch (kind) {
    case Kind::Blank:
        m_labelBefore = true;
        break;
    case Kind::Text:
        m_labelBefore = true;
        m_lastTextLabel = number;
        break;
    case Kind::Value:
        if (m_labelBefore)
            pairsGroup(m_lastTextLabel != 0 ? m_lastTextLabel : number, number, values);
        else
            m_refused.add(number);
        m_labelBefore = false;
        m_lastTextLabel = 0;
        break;
    case Kind::Damaged:
        m_pendingDamaged = number;
        break;
    }
}

// A group too large for the store is refused with its label, and the import goes on.
void ImportReader::pairsGroup(std::size_t label, std::size_t number, const FieldSplitter& values)
{
    if (values.numbers() > m_maxValues) {
        m_refused.add(label, number);
        m_tooManyValues = true;
        return;
    }
    addGroup(values.values(), values.numbers());
}

void ImportReader::pairsEnd()
{
    if (m_pendingDamaged != 0)
        m_refused.add(m_pendingDamaged);
    else if (m_labelBefore && m_lastTextLabel != 0)
        m_refused.add(m_lastTextLabel); // a label with no value line after it
}

void ImportReader::columnsLine(std::size_t number, const FieldSplitter& row)
{
    const std::vector<ImportCell>& cells = row.cells();
    for (std::size_t j = 0; j < cells.size(); ++j) {
        if (cells[j].kind != ImportCell::Number) continue;
        if (j >= m_columns.size()) m_columns.resize(j + 1);
        Column& column = m_columns[j];
        if (++column.count <= m_maxValues) column.values.push_back(cells[j].value);
    }
    m_columnsPastLimit = m_columnsPastLimit || row.numbersPastKept();
    if (row.otherCells() > 0) {
        m_skippedCells += row.otherCells();
        m_skippedCellLines.add(number);
    }
}

void ImportReader::columnsEnd()
{
    // A column too long for a group is refused whole; the others are stored.
    for (std::size_t j = 0; j < m_columns.size(); ++j) {
        Column& column = m_columns[j];
        if (column.count > m_maxValues) {
            m_tooManyValues = true;
            m_refusedColumns.add(j + 1);
        } else if (column.count > 0) {
            addGroup(std::move(column.values), column.count);
        }
    }
    m_columns.clear();
}

void ImportReader::resultsRefuseBlock(std::size_t last)
{
    m_refused.add(m_blockStart, last);
    m_results = ResultsState::Broken;
}

// A saved results file, block by block. A block that is not as written is not read at all; a
// t-test row is read only when both of its groups were.
void ImportReader::resultsLine(std::size_t number, std::string_view text, bool complete)
{
    if (!complete) text = "\x01"; // no line of a results file is that long
    std::size_t groupNumber = 0;
    const bool heading = groupHeading(text, groupNumber);
    const bool testsHeading = text == "Results of t-tests";
    const bool inBlock = m_results == ResultsState::DataValues ||
                         m_results == ResultsState::Values || m_results == ResultsState::Heading ||
                         m_results == ResultsState::Statistics;
    if (inBlock && (heading || testsHeading)) {
        // The block was cut short; the new heading starts afresh.
        m_refused.add(m_blockStart, number - 1);
        m_results = ResultsState::BetweenGroups;
    }
    switch (m_results) {
    case ResultsState::BetweenGroups:
    case ResultsState::Broken:
        if (heading) {
            m_blockStart = number;
            m_blockNumber = groupNumber;
            const bool seen = std::any_of(
                m_fileGroups.begin(), m_fileGroups.end(),
                [groupNumber](const auto& group) { return group.first == groupNumber; });
            m_results = ResultsState::DataValues;
            if (seen) resultsRefuseBlock(number);
        } else if (testsHeading) {
            m_results = ResultsState::TestHeading;
        } else if (m_results == ResultsState::Broken || !allBlank(text)) {
            m_refused.add(number);
        }
        break;
    case ResultsState::DataValues:
        if (text == "Data values")
            m_results = ResultsState::Values;
        else
            resultsRefuseBlock(number);
        break;
    case ResultsState::Values: {
        m_blockValues.clear();
        m_blockZeroLine = text == "0";
        bool good = true;
        for (const std::string_view field : split(text, ',')) {
            const std::optional<double> value = parseWholeNumber(field);
            if (value && m_blockValues.size() == m_maxValues) m_tooManyValues = true;
            good = good && value && m_blockValues.size() < m_maxValues;
            if (!good) break;
            m_blockValues.push_back(*value);
        }
        if (good)
            m_results = ResultsState::Heading;
        else
            resultsRefuseBlock(number);
        break;
    }
    case ResultsState::Heading:
        if (text == "Mean\t\tSD\t\tSEM\t\tn")
            m_results = ResultsState::Statistics;
        else
            resultsRefuseBlock(number);
        break;
    case ResultsState::Statistics: {
        // Mean, SD and SEM are computed afresh from the values; n must agree with them.
        const std::vector<std::string_view> fields = split(text, '\t');
        std::size_t n = 0;
        const bool good = fields.size() == 5 && fields[3].empty() && wholeNumber(fields[4], n) &&
                          (n == m_blockValues.size() || (n == 0 && m_blockZeroLine));
        if (!good) {
            resultsRefuseBlock(number);
            break;
        }
        if (n == 0) m_blockValues.clear();
        m_fileGroups.emplace_back(m_blockNumber, m_groups);
        addGroup(std::move(m_blockValues), n);
        m_blockValues = {};
        m_results = ResultsState::BetweenGroups;
        break;
    }
    case ResultsState::TestHeading:
        if (text == "Group 1\tGroup 2\tt\td.f.\tP-value")
            m_results = ResultsState::Tests;
        else if (!allBlank(text))
            m_refused.add(number);
        break;
    case ResultsState::Tests: {
        if (allBlank(text)) break;
        const std::vector<std::string_view> fields = split(text, '\t');
        std::size_t first = 0, second = 0;
        auto index = [this](std::size_t fileNumber, std::size_t& found) {
            for (const auto& [inFile, made] : m_fileGroups)
                if (inFile == fileNumber) {
                    found = made;
                    return true;
                }
            return false;
        };
        std::size_t a = 0, b = 0;
        if (fields.size() == 5 && wholeNumber(fields[0], a) && wholeNumber(fields[1], b) &&
            a != b && index(a, first) && index(b, second)) {
            Item item;
            item.isTest = true;
            item.first = first;
            item.second = second;
            m_items.push_back(std::move(item));
        } else {
            m_refused.add(number);
        }
        break;
    }
    }
}

void ImportReader::resultsEnd()
{
    if (m_results == ResultsState::DataValues || m_results == ResultsState::Values ||
        m_results == ResultsState::Heading || m_results == ResultsState::Statistics)
        m_refused.add(m_blockStart, m_line - 1);
}

std::string importMessage(std::string_view limit, const ImportReader& reader)
{
    std::vector<std::string> paragraphs;
    if (!limit.empty()) paragraphs.emplace_back(limit);
    if (reader.tooManyValues()) {
        // Said once, whether the store or the file met the group limit first.
        if (limit != Module1::kTooManyValues) paragraphs.emplace_back(Module1::kTooManyValues);
        const LineList& columns = reader.refusedColumns();
        if (!columns.empty())
            paragraphs.back() +=
                std::string(columns.count() == 1 ? "\nColumn not read: " : "\nColumns not read: ") +
                columns.text() + ".";
    }
    if (reader.emptyFile()) {
        paragraphs.push_back(std::string(kFormatMessage) + "\nThe file is empty.");
    } else if (!reader.refusedLines().empty()) {
        const LineList& lines = reader.refusedLines();
        paragraphs.push_back(std::string(kFormatMessage) + "\n" +
                             (lines.count() == 1 ? "Line not read: " : "Lines not read: ") +
                             lines.text() + ".");
    }
    if (reader.skippedCells() > 0) {
        const std::size_t cells = reader.skippedCells();
        const LineList& lines = reader.skippedCellLines();
        paragraphs.push_back(
            (cells == 1 ? std::string("1 cell that is not a number was skipped")
                        : std::to_string(cells) + " cells that are not numbers were skipped") +
            (lines.count() == 1 ? ", in line " : ", in lines ") + lines.text() + ".");
    }
    std::string message;
    for (const std::string& paragraph : paragraphs)
        message += (message.empty() ? "" : "\n\n") + paragraph;
    return message;
}
