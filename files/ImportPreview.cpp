// SPDX-License-Identifier: GPL-3.0-or-later
// ImportPreview: the model of a table's preview, and the table read as the user chose.
#include "files/ImportPreview.h"

#include "files/LongTableReader.h"
#include "files/PairsReader.h"
#include "files/SheetTable.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"

#include <algorithm>
#include <cmath>
#include <memory>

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
    // The defaults must be chosen first, because they need the survey just built; preferPairs may
    // then replace only the layout, and every other option stays as the defaults set it.
    chooseDefaults();
    if (m_fromFile) preferPairs();
}

void ImportPreview::preferPairs()
{
    // Pairs are tried only when the survey saw lines of numbers above the table or rows of text
    // among its rows. A trial read with a fresh reader must give at least one item, refuse no line
    // and meet no group holding too many values; otherwise the default layout stays.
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
        // A value column holds at least one number and no long cell of other text.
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
        // Code columns need at least one unquoted number, while the label test above needs none,
        // so no column is pushed twice. A column of whole numbers with five labels, each counted
        // at least twice, passes when m_maxGroups is 5 or more; with m_maxGroups 10 the cap is
        // min(20, 10) = 10 labels.
        if (codes && c.unquotedNumbers > 0) groupColumns.push_back(j);
    }
    // A column taken as group labels is never also the value column, and a value column read only
    // from quoted numbers is left out here.
    std::vector<std::size_t> plainValues;
    for (const std::size_t j : values)
        if (m_survey.columns[j].unquotedNumbers > 0 &&
            std::find(groupColumns.begin(), groupColumns.end(), j) == groupColumns.end())
            plainValues.push_back(j);
    // The long-table layout is chosen only when there is both a group column and a plain value
    // column. The group column is the one with the fewest labels, and min_element keeps the
    // earliest column on a tie.
    if (!groupColumns.empty() && !plainValues.empty()) {
        options.layout = ImportOptions::Layout::LongTable;
        options.valueColumn = plainValues.front();
        options.groupColumn = *std::min_element(
            groupColumns.begin(), groupColumns.end(), [this](std::size_t a, std::size_t b) {
                return m_survey.columns[a].labels.size() < m_survey.columns[b].labels.size();
            });
    } else {
        options.layout = ImportOptions::Layout::Columns;
        // Picks the first value column, or else the first choosable column, or 0 when none is
        // choosable. With row names in column 0 and value columns {2, 3}, valueColumn is 2 and
        // groupColumn becomes 1.
        options.valueColumn = values.empty() ? (choosable.empty() ? 0 : choosable[0]) : values[0];
        options.groupColumn = options.valueColumn;
        for (const std::size_t j : choosable)
            if (j != options.valueColumn) {
                options.groupColumn = j;
                break;
            }
    }
    // Every value column is offered in both layouts, so a later switch to columns already has them
    // chosen.
    options.columns = values;
    return options;
}

void ImportPreview::setSheets(std::vector<Sheet> sheets, std::size_t chosen)
{
    if (sheets.empty()) return;
    m_sheets = std::move(sheets);
    // A chosen index past the end falls back to the last sheet.
    m_sheet = std::min(chosen, m_sheets.size() - 1);
    // m_text is taken to be the chosen sheet's text, so only that slot stays empty. setSheet
    // restores it by swapping.
    m_sheets[m_sheet].text.clear(); // held as the preview's text
}

void ImportPreview::setSheet(std::size_t sheet)
{
    if (sheet >= m_sheets.size() || sheet == m_sheet) return;
    // The first swap puts the old sheet's text back in its slot. The second takes the new sheet's
    // text into m_text and leaves its slot empty.
    std::swap(m_sheets[m_sheet].text, m_text);
    m_sheet = sheet;
    std::swap(m_sheets[m_sheet].text, m_text);
    // The sheet's own format is used, not the constructor's, and preferPairs is not called, so a
    // newly chosen sheet never starts as pairs.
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
    // Indices that are not choosable are dropped, such as the row-names column or one past the
    // last column. Order and repeats stay as given.
    std::erase_if(columns, [&choosable](std::size_t j) {
        return std::find(choosable.begin(), choosable.end(), j) == choosable.end();
    });
    m_options.columns = std::move(columns);
}

void ImportPreview::setValueColumn(std::size_t column)
{
    // Only the bounds are checked here, not whether the column is choosable.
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
    // The header is judged again on the first line below the skipped ones.
    format.header = headerBelow(m_text, format.fields, lines);
    const ImportOptions::Layout layout = m_options.layout;
    m_survey = surveyTable(m_text, format);
    // Other lines, other columns: they are offered anew, the layout kept.
    chooseDefaults();
    // The pairs reader takes no format or columns, so that layout stays valid. Any other layout is
    // replaced by the defaults for the new columns.
    if (layout == ImportOptions::Layout::Pairs) m_options.layout = layout;
}

void ImportPreview::setDecimalComma(bool comma)
{
    const char separator = m_survey.format.fields.separator;
    // A comma separator cannot also mark decimals, so the mark then stays unchanged. A call that
    // changes nothing also returns early.
    if (separator == ',' || m_survey.format.fields.decimalComma == comma) return;
    TableFormat format = m_survey.format;
    format.fields.decimalComma = comma;
    // Surveyed again as it is, the mark kept as chosen.
    const ImportOptions kept = m_options;
    m_survey = surveyOnce(m_text, format);
    // Every option but the format is restored, so the chosen columns and layout survive the new
    // survey.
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
    // An empty or out-of-range name falls back to a number counted from 1: column 2 becomes
    // "Column 3".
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
        // Any separator other than these three is named "blanks".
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
        // The names are indexed by column, row names included, so a chosen column index finds its
        // header.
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
    // When sheets are set, the messages name sheet rows instead of file lines.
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
        // Shows at most kShownValues values: a group of 12 values shows its first 5, with n still
        // 12.
        group.firstValues.assign(item.values.begin(),
                                 item.values.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           item.values.size(), kShownValues)));
        outcome.groups.push_back(std::move(group));
    }
    // More groups than the store has room for adds the limit message in front of the report's own
    // notes.
    const bool tooMany = outcome.groups.size() > roomForGroups;
    outcome.notes = importMessage(tooMany ? Module1::kTooManyGroups : "", report);
    if (outcome.groups.empty()) {
        // Say which layout would read groups, so that the user need not try each.
        const ImportOptions chosen = defaultOptions();
        std::vector<std::pair<ImportOptions::Layout, const char*>> layouts = {
            {ImportOptions::Layout::LongTable, "Read as a long table"},
            {ImportOptions::Layout::Columns, "Read as columns"}};
        if (m_fromFile) layouts.emplace_back(ImportOptions::Layout::Pairs, "Read as pairs");
        // Layouts are tried in order, long table, then columns, then pairs for a file, skipping
        // the current one. The first that reads a group is named, for example "Read as columns, it
        // gives 1 group."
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
