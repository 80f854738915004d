// SPDX-License-Identifier: GPL-3.0-or-later
// Any file, in any layout (pairs, a table read as columns or as a long table, a saved results
// file): the import reads the same whether the bytes arrive at once or in pieces; no value
// reaches a group except from a cell of the file that is one number (split here on its own);
// a group's values keep the file's order and come from one line (pairs, a results file), one
// column (columns) or the value column of rows with one label (a long table), whatever lines
// the sniffer or the user puts above the table, so that a layout can never mix groups; a group fits
// in a group, whole; a t-test names two different groups read before it; one import makes at most
// one format message.
#include "files/ImportEngine.h"
#include "stats/TextToNumber.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kValues = 100;
constexpr std::size_t kGroups = 100;

// The lines of the text, split on their own: LF, CR LF or CR; a byte-order mark dropped.
std::vector<std::string_view> lines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

struct Field {
    std::string text;
    bool quoted = false;
};

// A line's fields, split at the separator (runs of blanks and tabs for ' '), text between
// double quotes taken whole when quotes count.
std::vector<Field> fields(std::string_view line, const FieldFormat& format)
{
    std::vector<Field> out;
    const bool blanks = format.separator == ' ';
    auto isSeparator = [&](char c) {
        return blanks ? (c == ' ' || c == '\t') : c == format.separator;
    };
    std::size_t i = 0;
    while (true) {
        if (blanks)
            while (i < line.size() && isSeparator(line[i]))
                ++i;
        if (blanks && i >= line.size()) return out;
        Field field;
        std::size_t j = i;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t') && !isSeparator(line[j]))
            ++j;
        if (format.quotes && j < line.size() && line[j] == '"') {
            field.quoted = true;
            ++j;
            while (j < line.size()) {
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        field.text += '"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                field.text += line[j++];
            }
            while (j < line.size() && !isSeparator(line[j]))
                field.text += line[j++];
        } else {
            while (j < line.size() && !isSeparator(line[j]))
                ++j;
            field.text = std::string(line.substr(i, j - i));
        }
        out.push_back(std::move(field));
        if (j >= line.size()) return out;
        i = j + 1;
    }
}

std::optional<double> numberIn(std::string text, bool decimalComma)
{
    if (decimalComma) std::replace(text.begin(), text.end(), ',', '.');
    return parseWholeNumber(text);
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

enum class Shape { OneLine, OneColumn, OneLabel };

// Every value of every group against the cell it came from.
void checkGroups(std::string_view text, const std::vector<ImportItem>& items,
                 const FieldFormat& format, Shape shape, std::size_t groupColumn)
{
    const std::vector<std::string_view> all = lines(text);
    std::size_t groups = 0;
    for (const ImportItem& item : items) {
        if (item.isTest) {
            if (item.first >= groups || item.second >= groups || item.first == item.second)
                std::abort();
            continue;
        }
        ++groups;
        if (item.count > kValues || item.values.size() != item.count ||
            item.sources.size() != item.values.size())
            std::abort();
        for (std::size_t i = 0; i < item.values.size(); ++i) {
            const CellSource& at = item.sources[i];
            if (at.line == 0 || at.line > all.size()) std::abort();
            const std::string_view line = all[at.line - 1];
            // A value line of pairs (or of a results file) is split at its commas, or else at
            // its tabs.
            FieldFormat split = format;
            if (shape == Shape::OneLine)
                split = {line.find(',') != std::string_view::npos ? ',' : '\t', false, false};
            const std::vector<Field> cells = fields(line, split);
            if (at.field >= cells.size()) std::abort();
            const std::optional<double> expected =
                numberIn(cells[at.field].text, split.decimalComma);
            const double v = item.values[i];
            if (!expected || !std::isfinite(v) ||
                std::bit_cast<std::uint64_t>(*expected) != std::bit_cast<std::uint64_t>(v))
                std::abort();
            if (i > 0) {
                const CellSource& before = item.sources[i - 1];
                const bool later =
                    at.line > before.line || (at.line == before.line && at.field > before.field);
                if (!later) std::abort();
                if (shape == Shape::OneLine && at.line != before.line) std::abort();
                if (shape != Shape::OneLine && at.field != before.field) std::abort();
            }
            if (shape == Shape::OneLabel &&
                (groupColumn >= cells.size() ||
                 std::string(cutText(trimmed(cells[groupColumn].text), FieldSplitter::kCellText)) !=
                     item.name))
                std::abort();
        }
    }
}

bool sameItems(const std::vector<ImportItem>& a, const std::vector<ImportItem>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].isTest != b[i].isTest || a[i].values != b[i].values || a[i].count != b[i].count ||
            a[i].first != b[i].first || a[i].second != b[i].second || a[i].name != b[i].name)
            return false;
    return true;
}

std::size_t formatMessages(const std::string& message)
{
    std::size_t count = 0;
    for (std::size_t at = message.find("Input file incorrectly formatted"); at != std::string::npos;
         at = message.find("Input file incorrectly formatted", at + 1))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size < 3) return 0;
    const std::size_t step = data[0] % 16 + 1;
    const std::size_t valueColumn = data[1] % 8;
    const std::size_t groupColumn = data[2] % 8;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    const ImportRead whole = readImport(text, kValues, kGroups);
    const ImportRead pieces = readImport(text, kValues, kGroups, step);
    const std::string message = importMessage("", whole.report);
    if (whole.layout != pieces.layout || !sameItems(whole.items, pieces.items) ||
        message != importMessage("", pieces.report) || formatMessages(message) > 1)
        std::abort();

    if (whole.layout != ImportLayout::Table) {
        checkGroups(text, whole.items, {',', false, false}, Shape::OneLine, 0);
        return 0;
    }
    // A table, as the engine hands it to the preview, read every way the preview offers.
    ImportEngine engine(kValues, kGroups, {kGroups, kGroups, 1});
    engine.feed(text);
    engine.finish(true);
    if (!engine.preview()) std::abort();
    ImportPreview& preview = *engine.preview();
    ImportReport report;
    auto check = [&](Shape shape) {
        const std::vector<ImportItem> items = preview.read(report);
        if (formatMessages(importMessage("", report)) > 1) std::abort();
        if (shape == Shape::OneLine)
            checkGroups(text, items, {',', false, false}, shape, 0);
        else
            // As the table is read now: lines skipped anew may change the decimal mark.
            checkGroups(text, items, preview.options().format.fields, shape,
                        preview.options().groupColumn);
        preview.outcome();
    };
    const ImportOptions::Layout first = preview.options().layout;
    check(first == ImportOptions::Layout::LongTable ? Shape::OneLabel
          : first == ImportOptions::Layout::Pairs   ? Shape::OneLine
                                                    : Shape::OneColumn);
    std::vector<std::size_t> reversed = preview.choosableColumns();
    std::reverse(reversed.begin(), reversed.end());
    preview.setLayout(ImportOptions::Layout::Columns);
    preview.setColumns(reversed);
    check(Shape::OneColumn);
    preview.setLayout(ImportOptions::Layout::LongTable);
    preview.setValueColumn(valueColumn);
    preview.setGroupColumn(groupColumn);
    check(Shape::OneLabel);
    preview.setLayout(ImportOptions::Layout::Pairs);
    check(Shape::OneLine);
    // Other lines said to lie above the table: columns are offered anew, and read from cells.
    const std::size_t above = preview.skipLines();
    const std::size_t skips[] = {0, above + 1, above > 0 ? above - 1 : 2, 3};
    preview.setSkipLines(skips[valueColumn % 4]);
    preview.setLayout(ImportOptions::Layout::Columns);
    check(Shape::OneColumn);
    preview.setLayout(ImportOptions::Layout::LongTable);
    preview.setValueColumn(groupColumn);
    preview.setGroupColumn(valueColumn);
    check(Shape::OneLabel);
    return 0;
}
