// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's cells written as a table's text, cell references read, and dates told from numbers.
#include "files/SheetTable.h"

#include "stats/TextToNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilDate(std::int64_t days, std::int64_t& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

SheetTable::Status SheetTable::addNumber(std::size_t row, std::size_t column, std::string_view text,
                                         std::size_t repeat)
{
    const std::string_view number = trimmed(text);
    // Stored as a number, yet not one the number reader takes (an overflow, a damaged file):
    // a cell that is not a number, shown as it stands.
    const std::optional<double> value = number.empty() ? std::nullopt : parseWholeNumber(number);
    if (!value) return addText(row, column, text, repeat);
    // Written as the shortest text of the same double: "0.1" for a stored
    // "0.100000000000000000001", read back to the very bits the stored text gives.
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, *value);
    return add(row, column, std::string_view(shortest, std::size_t(written.ptr - shortest)),
               repeat);
}

SheetTable::Status SheetTable::addText(std::size_t row, std::size_t column, std::string_view text,
                                       std::size_t repeat)
{
    std::string_view shown = trimmed(text);
    if (shown.empty()) return Status::Fine; // an empty cell
    shown = cutText(shown, FieldSplitter::kCellText);
    std::string field = "\"";
    for (const char c : shown) {
        if (c == '"')
            field += "\"\"";
        else if (c == '\n' || c == '\r' || c == '\t')
            field += ' '; // one line a row
        else
            field += c;
    }
    field += '"';
    return add(row, column, field, repeat);
}

SheetTable::Status SheetTable::add(std::size_t row, std::size_t column, std::string_view field,
                                   std::size_t repeat)
{
    if (repeat == 0) return Status::Fine;
    if (row < m_row || (row == m_row && column <= m_column) || column == 0)
        return Status::OutOfOrder;
    if (row > kMaxRows) return Status::TooManyRows;
    if (column > kMaxColumns || repeat > kMaxColumns - column + 1) return Status::TooManyColumns;
    const std::size_t bytes = (row - m_row) + (column - 1) + repeat * (field.size() + 1);
    if (m_text.size() + bytes > m_maxBytes) return Status::TooLarge;
    if (row > m_row) {
        m_text.append(row - m_row, '\n');
        m_row = row;
        m_column = 0;
    }
    for (std::size_t i = 0; i < repeat; ++i) {
        m_text.append(column + i - m_column - 1 + (m_column > 0 ? 1 : 0), ',');
        m_text.append(field);
        m_column = column + i;
    }
    m_cells += repeat;
    return Status::Fine;
}

TableFormat sheetTableFormat(std::string_view text)
{
    TableFormat format;
    format.fields = {',', false, true, true};
    const std::size_t start = text.find_first_not_of('\n');
    std::string_view first = start == std::string_view::npos ? "" : text.substr(start);
    first = first.substr(0, first.find('\n'));
    FieldSplitter row;
    row.start(format.fields, kTableColumns, false);
    row.feed(first);
    row.end();
    format.header = row.numbers() == 0 && row.otherCells() > 0;
    return format;
}

std::optional<std::size_t> columnNumber(std::string_view letters)
{
    if (letters.empty() || letters.size() > 3) return std::nullopt; // "XFD" is the last
    std::size_t number = 0;
    for (const char c : letters) {
        const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'Z') return std::nullopt;
        number = number * 26 + std::size_t(upper - 'A' + 1);
    }
    return number;
}

std::string columnLetters(std::size_t column)
{
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), char('A' + (column - 1) % 26));
    return letters;
}

std::optional<CellReference> cellReference(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    const std::size_t lettersStart = i;
    while (i < text.size() &&
           ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
        ++i;
    const std::optional<std::size_t> column =
        columnNumber(text.substr(lettersStart, i - lettersStart));
    if (!column) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    if (i >= text.size() || text.size() - i > 7) return std::nullopt; // row 1048576 is the last
    std::size_t row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        row = row * 10 + std::size_t(text[i] - '0');
    }
    if (row == 0) return std::nullopt;
    return CellReference{row, *column};
}

bool dateFormatNumber(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) ||
           (id >= 50 && id <= 58);
}

bool dateFormatCode(std::string_view code)
{
    // Only the first section counts (positive numbers); text in quotes, escaped characters,
    // colours and locales in brackets are no date parts, but [h], [m] and [s] are elapsed time.
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        switch (c) {
        case '"':
            quoted = true;
            continue;
        case '\\':
        case '_':
        case '*':
            ++i; // the next character is shown as it is, or is padding
            continue;
        case ';':
            return false;
        case '[': {
            const std::size_t end = code.find(']', i);
            if (end == std::string_view::npos) return false;
            const std::string_view inside = code.substr(i + 1, end - i - 1);
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = end;
            continue;
        }
        default:
            break;
        }
        switch (c) {
        case 'y':
        case 'Y':
        case 'm':
        case 'M':
        case 'd':
        case 'D':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            return true;
        case 'G':
        case 'g':
            // "General" holds none of the letters above but is no date either.
            if (code.substr(i, 7) == "General" || code.substr(i, 7) == "general") i += 6;
            continue;
        default:
            continue;
        }
    }
    return false;
}

std::optional<std::string> serialDateText(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
    auto whole = static_cast<std::int64_t>(std::floor(serial));
    auto seconds = static_cast<std::int64_t>(std::llround((serial - double(whole)) * 86400.0));
    if (seconds >= 86400) {
        ++whole;
        seconds -= 86400;
    }
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                  int(seconds % 60));
    if (whole == 0 && !date1904) return std::string(time);
    std::int64_t year = 0;
    int month = 0, day = 0;
    if (!date1904 && whole == 60) {
        // The day that the first spreadsheets counted, and files keep counting: 1900 was no
        // leap year, but serial 60 is 29 February 1900.
        year = 1900;
        month = 2;
        day = 29;
    } else {
        // Day 1 is 1900-01-01 (1904-01-02 counting from 1904); past the false leap day, days
        // count from 1899-12-30.
        const std::int64_t epoch = date1904 ? -24107 : (whole < 60 ? -25568 : -25569);
        civilDate(epoch + whole, year, month, day);
    }
    char date[24];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", int(year), month, day);
    return seconds == 0 ? std::string(date) : std::string(date) + " " + time;
}
