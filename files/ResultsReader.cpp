// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a saved results file block by block: groups and the t-test rows between them.
#include "files/ResultsReader.h"

#include "stats/TextToNumber.h"

#include <algorithm>
#include <optional>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Always gives at least one field: "" gives one empty field, and "1,,2" gives "1", "" and "2".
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
    // No sign, no blanks and at most nine digits, so the number always fits.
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
    // Group number 0 is rejected, as is any text after the digits.
    return text.starts_with(prefix) && wholeNumber(text.substr(prefix.size()), number) &&
           number >= 1;
}

} // namespace

bool ResultsReader::inBlock() const
{
    // True from a group heading up to its statistics line, the states in which a block can still
    // be cut short.
    return m_state == State::DataValues || m_state == State::Values || m_state == State::Heading ||
           m_state == State::Statistics;
}

void ResultsReader::refuseBlock(std::size_t last)
{
    // Refuses the block from its heading through last. Broken then refuses every line that is not
    // a heading.
    m_report.refusedLines.add(m_blockStart, last);
    m_state = State::Broken;
}

void ResultsReader::lineEnd(const ScannedLine& line)
{
    const std::size_t number = line.number;
    m_lastLine = number;
    // No line of a results file is that long.
    const std::string_view text = line.complete ? line.head : std::string_view("\x01");
    std::size_t groupNumber = 0;
    const bool heading = groupHeading(text, groupNumber);
    const bool testsHeading = text == "Results of t-tests";
    if (inBlock() && (heading || testsHeading)) {
        // The block was cut short; the new heading starts afresh.
        m_report.refusedLines.add(m_blockStart, number - 1);
        m_state = State::BetweenGroups;
    }
    switch (m_state) {
    case State::BetweenGroups:
    case State::Broken:
        if (heading) {
            m_blockStart = number;
            m_blockNumber = groupNumber;
            const bool seen = std::any_of(
                m_fileGroups.begin(), m_fileGroups.end(),
                [groupNumber](const auto& group) { return group.first == groupNumber; });
            m_state = State::DataValues;
            // A group number already read refuses its heading; the rest of that block is then
            // refused line by line in Broken.
            if (seen) refuseBlock(number);
        } else if (testsHeading) {
            m_state = State::TestHeading;
        } else if (m_state == State::Broken || !allBlank(text)) {
            m_report.refusedLines.add(number);
        }
        break;
    case State::DataValues:
        if (text == "Data values")
            m_state = State::Values;
        else
            refuseBlock(number);
        break;
    case State::Values: {
        m_blockValues.clear();
        m_blockValuesLine = number;
        // The single text "0" is read as one value 0 and is cleared later when n is 0, so "0" with
        // n 0 gives a group of no values.
        m_blockZeroLine = text == "0";
        bool good = true;
        for (const std::string_view field : split(text, ',')) {
            const std::optional<double> value = parseWholeNumber(field);
            // With maxValues 3, "1,2,3,4" sets tooManyValues at the fourth value and refuses the
            // block; a field that is not a number refuses it too.
            if (value && m_blockValues.size() == m_maxValues) m_report.tooManyValues = true;
            good = good && value && m_blockValues.size() < m_maxValues;
            if (!good) break;
            m_blockValues.push_back(*value);
        }
        if (good)
            m_state = State::Heading;
        else
            refuseBlock(number);
        break;
    }
    case State::Heading:
        if (text == "Mean\t\tSD\t\tSEM\t\tn")
            m_state = State::Statistics;
        else
            refuseBlock(number);
        break;
    case State::Statistics: {
        // Mean, SD and SEM are computed afresh from the values; n must agree with them.
        const std::vector<std::string_view> fields = split(text, '\t');
        std::size_t n = 0;
        // The line splits into mean, SD, SEM, an empty field and n; the mean, SD and SEM texts
        // themselves are not checked.
        const bool good = fields.size() == 5 && fields[3].empty() && wholeNumber(fields[4], n) &&
                          (n == m_blockValues.size() || (n == 0 && m_blockZeroLine));
        if (!good) {
            refuseBlock(number);
            break;
        }
        if (n == 0) m_blockValues.clear();
        // Pairs the number in the file with the group's index among the groups read, which the
        // t-test rows look up.
        m_fileGroups.emplace_back(m_blockNumber, m_groups++);
        ImportItem item;
        item.values = std::move(m_blockValues);
        for (std::size_t i = 0; i < item.values.size(); ++i)
            item.sources.push_back({m_blockValuesLine, i});
        addGroup(std::move(item));
        m_blockValues = {};
        m_state = State::BetweenGroups;
        break;
    }
    case State::TestHeading:
        if (text == "Group 1\tGroup 2\tt\td.f.\tP-value")
            m_state = State::Tests;
        else if (!allBlank(text))
            m_report.refusedLines.add(number);
        break;
    case State::Tests: {
        // A group heading in this state fails as a row, so groups after the t-test section are
        // refused line by line.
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
        // The t, d.f. and P-value fields are not checked; both group numbers must differ and
        // belong to groups already read.
        if (fields.size() == 5 && wholeNumber(fields[0], a) && wholeNumber(fields[1], b) &&
            a != b && index(a, first) && index(b, second)) {
            ImportItem item;
            item.isTest = true;
            item.first = first;
            item.second = second;
            m_items.push_back(std::move(item));
        } else {
            m_report.refusedLines.add(number);
        }
        break;
    }
    }
}

void ResultsReader::finish(bool emptyFile)
{
    ImportReader::finish(emptyFile);
    // A file that ends inside a block refuses it through the last line read.
    if (inBlock()) m_report.refusedLines.add(m_blockStart, m_lastLine);
    m_state = State::BetweenGroups;
}
