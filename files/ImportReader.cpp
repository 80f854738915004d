// SPDX-License-Identifier: GPL-3.0-or-later
// What every import reader shares: groups held to the room, handed over, and the one message.
#include "files/ImportReader.h"

#include "stats/Module1.h"
#include "stats/NumberText.h"

ImportReader::ImportReader(std::size_t maxValues, std::size_t maxGroups)
    : m_maxValues(maxValues)
    , m_maxGroups(maxGroups)
{
}

void ImportReader::finish(bool emptyFile)
{
    // Only the empty-file flag is recorded here.
    m_report.emptyFile = emptyFile;
}

std::vector<ImportItem> ImportReader::take()
{
    // Clearing after the move leaves m_items empty, so the next take returns only items added
    // later.
    std::vector<ImportItem> items = std::move(m_items);
    m_items.clear();
    return items;
}

void ImportReader::addGroup(ImportItem group)
{
    // count always equals the number of values handed over.
    group.count = group.values.size();
    m_items.push_back(std::move(group));
}

void ImportReader::addValue(PendingGroup& group, double value, CellSource source) const
{
    // seen counts every value, but only the first m_maxValues are kept. With maxValues 3 and 5
    // values, seen is 5 and 3 values are stored.
    if (++group.seen > m_maxValues) return;
    group.item.values.push_back(value);
    group.item.sources.push_back(source);
}

bool ImportReader::addPendingGroup(PendingGroup& group)
{
    // A group longer than the room is refused whole and not handed over.
    if (group.seen > m_maxValues) {
        m_report.tooManyValues = true;
        return false;
    }
    addGroup(std::move(group.item));
    return true;
}

std::vector<ImportItem> readText(ImportReader& reader, std::string_view text)
{
    LineScanner scanner(reader);
    // The whole text is fed at once. The scanner finishes before the reader, so the reader learns
    // whether the file was empty only after every line has reached it.
    scanner.feed(text);
    scanner.finish();
    reader.finish(scanner.emptyFile());
    return reader.take();
}

namespace {
constexpr std::string_view kFormatMessage = "Input file incorrectly formatted";

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + groupNameFrom(name);
    return out;
}
// ", in lines 4, 7-9", or of a sheet ", in rows 4, 7-9".
std::string where(const ImportReport& report, const LineList& lines)
{
    const char* const one = report.rows ? ", in row " : ", in line ";
    const char* const many = report.rows ? ", in rows " : ", in lines ";
    return (lines.count() == 1 ? one : many) + lines.text();
}
} // namespace

std::string importMessage(std::string_view limit, const ImportReport& report)
{
    std::vector<std::string> paragraphs;
    if (!limit.empty()) paragraphs.emplace_back(limit);
    if (report.tooManyValues) {
        // Said once, whether the store or the file met the group limit first.
        if (limit != Module1::kTooManyValues) paragraphs.emplace_back(Module1::kTooManyValues);
        const LineList& columns = report.refusedColumns;
        if (!columns.empty())
            paragraphs.back() +=
                std::string(columns.count() == 1 ? "\nColumn not read: " : "\nColumns not read: ") +
                columns.text() + ".";
        if (!report.refusedGroups.empty())
            paragraphs.back() +=
                std::string(report.refusedGroups.size() == 1 ? "\nGroup not read: "
                                                             : "\nGroups not read: ") +
                joined(report.refusedGroups) + ".";
    }
    // An empty file is reported instead of refused lines, never with them.
    if (report.emptyFile) {
        paragraphs.push_back(std::string(kFormatMessage) + "\nThe file is empty.");
    } else if (!report.refusedLines.empty()) {
        const LineList& lines = report.refusedLines;
        paragraphs.push_back(std::string(kFormatMessage) + "\n" +
                             (lines.count() == 1 ? "Line not read: " : "Lines not read: ") +
                             lines.text() + ".");
    }
    if (report.skippedCells > 0) {
        const std::size_t cells = report.skippedCells;
        const LineList& lines = report.skippedCellLines;
        paragraphs.push_back(
            (cells == 1 ? std::string("1 cell that is not a number was skipped")
                        : std::to_string(cells) + " cells that are not numbers were skipped") +
            where(report, lines) + ".");
    }
    if (report.unlabelledValues > 0) {
        const std::size_t values = report.unlabelledValues;
        const LineList& lines = report.unlabelledLines;
        paragraphs.push_back((values == 1 ? std::string("1 value without a group label was skipped")
                                          : NumberText::integer(static_cast<std::int64_t>(values)) +
                                                " values without a group label were skipped") +
                             where(report, lines) + ".");
    }
    std::string message;
    for (const std::string& paragraph : paragraphs)
        message += (message.empty() ? "" : "\n\n") + paragraph;
    return message;
}
