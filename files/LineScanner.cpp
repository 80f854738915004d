// SPDX-License-Identifier: GPL-3.0-or-later
// Lines and fields scanned from a text fed in pieces, with only the first ones kept.
#include "files/LineScanner.h"

#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns an empty view when the text holds only blanks and tabs; otherwise the stretch from the
// first to the last other byte, so "  ab \t" gives "ab".
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool allBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isBlank);
}

// Steps back at most three bytes while the byte at the cut is a UTF-8 continuation byte
// (10xxxxxx), so the cut lands before a lead byte. With max 4 on "abc" followed by a three-byte
// character, text[4] is a continuation byte, so end goes from 4 to 3 and the result is "abc".
std::string_view cutText(std::string_view text, std::size_t max)
{
    if (text.size() <= max) return text;
    std::size_t end = max;
    for (int back = 0;
         back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
        --end;
    return text.substr(0, end);
}

bool beginsWithNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    text.remove_prefix(i);
    // Takes one sign at most, either the multi-byte minus or an ASCII sign. Then one point may
    // follow, so "-.5x" passes while "." or "-" alone does not.
    if (text.starts_with(kUnicodeMinus))
        text.remove_prefix(kUnicodeMinus.size());
    else if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    if (!text.empty() && text[0] == '.') text.remove_prefix(1);
    return !text.empty() && isDigit(text[0]);
}

// Lines at or below the highest one already added are cut from the front, so overlapping or
// repeated adds count once and a range wholly below is dropped. After add(1,5), add(3,8) counts
// only 6-8 and stretches the kept range to 1-8.
void LineList::add(std::size_t first, std::size_t last)
{
    if (m_count > 0 && first <= m_last) first = m_last + 1;
    if (first > last) return;
    m_count += last - first + 1;
    m_last = last;
    // Once kShownRanges ranges are kept, or any line has gone to m_more, every later line is only
    // counted. This keeps the kept ranges the first ones and ascending.
    if (m_more == 0 && !m_ranges.empty() && first == m_ranges.back().second + 1)
        m_ranges.back().second = last;
    else if (m_more == 0 && m_ranges.size() < kShownRanges)
        m_ranges.emplace_back(first, last);
    else
        m_more += last - first + 1;
}

// Joins the kept ranges with ", ", writing a one-line range as one number. Ranges (1,1), (3,3),
// (5,9) with m_more 4 give "1, 3, 5-9 and 4 more".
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

// Must precede each line's feed calls. The counts, kept cells and damage of the previous line
// would otherwise carry over into this one.
void FieldSplitter::start(const FieldFormat& format, std::size_t keptCells, bool stopWhenDamaged,
                          bool keepText)
{
    m_format = format;
    m_keptCells = keptCells;
    m_stopWhenDamaged = stopWhenDamaged;
    m_keepText = keepText;
    startField();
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

// When a field would pass kMaxFieldLength, its bytes are dropped and only whether any was
// non-blank is tracked. finishField then makes it Other or Empty, never Number: 4000 bytes
// followed by 200 more bytes are no number.
void FieldSplitter::append(std::string_view piece)
{
    if (piece.empty()) return;
    if (!m_fieldTooLong && m_field.size() + piece.size() > kMaxFieldLength) {
        m_fieldTooLong = true;
        m_fieldNonBlank = !allBlank(m_field);
        m_field.clear();
    }
    if (m_fieldTooLong)
        m_fieldNonBlank = m_fieldNonBlank || !allBlank(piece);
    else
        m_field.append(piece);
}

void FieldSplitter::feed(std::string_view part)
{
    const bool blanks = m_format.separator == ' ';
    if (!m_format.quotes && !blanks) {
        // The common case, one separator and no quotes: a whole field in one piece is read where
        // it lies.
        while (!part.empty()) {
            if (m_stopWhenDamaged && m_damaged) return;
            const std::size_t end = part.find(m_format.separator);
            const std::string_view piece = part.substr(0, end);
            // A field found whole in this part, with nothing of it held from earlier parts, is
            // copied at once. A field begun in an earlier part grows through append until its
            // separator arrives.
            if (end != std::string_view::npos && m_field.empty() && !m_fieldTooLong &&
                piece.size() <= kMaxFieldLength) {
                m_sawSeparator = true;
                m_field.assign(piece);
                finishField();
                part.remove_prefix(end + 1);
                continue;
            }
            append(piece);
            if (end == std::string_view::npos) return;
            m_sawSeparator = true;
            finishField();
            part.remove_prefix(end + 1);
        }
        return;
    }
    // With quotes or blank separators, each byte is looked at in turn. A field's state (in quotes,
    // started, quoted) lives in members, so a field may span any number of feed calls.
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (m_stopWhenDamaged && m_damaged) return;
        const char c = part[i];
        if (m_inQuotes) {
            if (c == '"') {
                m_inQuotes = false;
                m_quoteBefore = true;
            } else {
                append(std::string_view(&c, 1));
            }
            continue;
        }
        // After a closing quote, a second quote reopens the field with a literal quote, so "a""b"
        // reads as a"b.
        if (c == '"' && m_quoteBefore) { // "" inside quotes: one quote
            append("\"");
            m_inQuotes = true;
            m_quoteBefore = false;
            continue;
        }
        m_quoteBefore = false;
        const bool separator = blanks ? isBlank(c) : c == m_format.separator;
        if (separator) {
            // Blanks before a field's first non-blank byte are skipped in blank mode. This way
            // leading blanks make no empty field, and a blank ends a field only after it has
            // started.
            if (blanks && !m_fieldStarted) continue; // a run of blanks is one separator
            m_sawSeparator = true;
            finishField();
            continue;
        }
        // A quote opens quoting only before any non-blank byte of a field not yet quoted; anywhere
        // else it is an ordinary byte.
        if (c == '"' && m_format.quotes && !m_fieldStarted && !m_quoted) {
            m_inQuotes = m_quoted = m_fieldStarted = true;
            m_field.clear(); // blanks before the opening quote
            continue;
        }
        if (!isBlank(c)) m_fieldStarted = true;
        append(std::string_view(&c, 1));
    }
}

void FieldSplitter::end()
{
    if (m_stopWhenDamaged && m_damaged) return;
    // Trailing blanks end a blank-separated line without a field after them.
    if (m_format.separator == ' ' && !m_fieldStarted && m_cellCount > 0) return;
    finishField();
}

// The cell's kind is decided in this order: too long, then quoted text, then a number. With
// decimalComma, commas become points before parsing, so "4,1" reads as 4.1. An unquoted blank
// field keeps the default kind, Empty.
void FieldSplitter::finishField()
{
    ImportCell cell;
    cell.quoted = m_quoted;
    const std::string_view field = m_field;
    if (m_fieldTooLong) {
        cell.kind = m_fieldNonBlank ? ImportCell::Other : ImportCell::Empty;
    } else if (m_quoted && m_format.quotedText) {
        cell.kind = allBlank(field) ? ImportCell::Empty : ImportCell::Other;
    } else if (!allBlank(field)) {
        std::optional<double> value;
        if (m_format.decimalComma && field.find(',') != std::string_view::npos) {
            std::string point(field);
            std::replace(point.begin(), point.end(), ',', '.');
            value = parseWholeNumber(point);
        } else {
            value = parseWholeNumber(field);
        }
        cell.kind = value ? ImportCell::Number : ImportCell::Other;
        cell.value = value.value_or(0);
    } else if (m_quoted) {
        cell.kind = ImportCell::Empty; // "" is an empty cell
    }
    // Empty fields stay pending until a later non-empty field arrives. A number after them marks
    // the line damaged, while trailing empties stay pending and fields() leaves them out. So
    // "1,,2" is damaged, but "1,2,," is not, with fields() 2 and cellCount() 4.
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
        if (m_fieldTooLong || trimmed(field).size() > kShortCell) ++m_longOthers;
        break;
    }
    // Text is trimmed and cut only for kept cells. Cells past keptCells are counted, and they are
    // remembered only when they hold a number.
    if (m_cellCount < m_keptCells) {
        if (m_keepText) {
            const std::string_view text = trimmed(field);
            cell.text.assign(cutText(text, kCellText));
        }
        m_cells.push_back(std::move(cell));
    } else if (cell.kind == ImportCell::Number) {
        m_numbersPastKept = true;
    }
    ++m_cellCount;
    startField();
}

void FieldSplitter::startField()
{
    m_field.clear();
    m_fieldTooLong = false;
    m_fieldNonBlank = false;
    m_fieldStarted = false;
    m_inQuotes = false;
    m_quoted = false;
    m_quoteBefore = false;
}

std::vector<double> FieldSplitter::values() const
{
    std::vector<double> values;
    for (const ImportCell& cell : m_cells)
        if (cell.kind == ImportCell::Number) values.push_back(cell.value);
    return values;
}

LineScanner::LineScanner(Reader& reader)
    : m_reader(reader)
{
    m_head.reserve(kHeadLength);
}

// The first bytes are held until there are as many as the mark has. They are scanned only when
// they differ from it, so a mark split across feed calls is still dropped.
void LineScanner::feed(std::string_view bytes)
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

void LineScanner::finish()
{
    if (m_finished) return;
    // A file shorter than the mark never filled m_start; its bytes are scanned here as ordinary
    // text.
    if (!m_startChecked) {
        m_startChecked = true;
        scan(m_start);
        m_start.clear();
    }
    // Only an unterminated last line is ended here. A file ending in a terminator gets no extra
    // empty line.
    if (m_lineHasBytes) endLine();
    m_finished = true;
}

void LineScanner::scan(std::string_view bytes)
{
    // A CR that ended the previous part and an LF starting this one are one terminator.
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
        // The next CR is searched for again only once i has passed it. Each line then needs just
        // the LF search.
        if (!crKnown || (nextCR < i)) {
            const auto* cr = static_cast<const char*>(std::memchr(data + i, '\r', size - i));
            nextCR = cr ? static_cast<std::size_t>(cr - data) : size;
            crKnown = true;
        }
        const auto* lf = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
        std::size_t end = lf ? static_cast<std::size_t>(lf - data) : size;
        // The line ends at the earlier of the next CR and the next LF. In "a\r\nb", the CR at 1
        // ends "a", then the LF at 2 is skipped and the next line starts at 3.
        const bool byCR = nextCR < end;
        if (byCR) end = nextCR;
        const bool complete = byCR || lf;
        const std::string_view line(data + i, end - i);
        // Bytes with no terminator yet are held as the start of a line that later parts finish.
        if (!complete) {
            consume(line);
            return;
        }
        // The head view points into the caller's bytes. endLine runs before scan returns, so the
        // reader sees it while those bytes are still valid.
        if (!m_lineHasBytes && !line.empty()) {
            // The whole line lies in these bytes: it is read where it lies.
            m_lineHasBytes = true;
            m_blank = allBlank(line);
            m_headComplete = line.size() <= kHeadLength;
            headReady(line.substr(0, kHeadLength));
            if (!m_headComplete) m_reader.linePart(line.substr(kHeadLength));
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

// Fills m_head up to kHeadLength; once it is full, the head is announced and the rest goes to
// linePart. Parts of 3000 and 2000 bytes give a 4096-byte head and a 904-byte linePart.
void LineScanner::consume(std::string_view part)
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
    m_reader.linePart(part);
}

void LineScanner::headReady(std::string_view text)
{
    m_headReady = true;
    m_headText = text;
    m_reader.lineHead(text);
}

// A line shorter than kHeadLength never announced its head while its parts arrived, so it is
// announced here, marked complete. The per-line state is then reset for the next line.
void LineScanner::endLine()
{
    if (!m_headReady) {
        m_headComplete = true;
        headReady(m_head);
    }
    if (!m_blank) m_anyContent = true;
    ScannedLine line;
    line.number = m_line;
    line.head = m_headText;
    line.complete = m_headComplete;
    line.blank = m_blank;
    line.beginsWithNumber = beginsWithNumber(m_headText);
    m_reader.lineEnd(line);
    ++m_line;
    m_head.clear();
    m_headText = {};
    m_headReady = m_headComplete = false;
    m_blank = true;
    m_lineHasBytes = false;
}
