// SPDX-License-Identifier: GPL-3.0-or-later
// The import's scanning of a text: lines and fields at any size, with bounded memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Line numbers (counted from 1) gathered as ascending ranges. Only the first few ranges are kept,
// the lines after them are only counted, so that any file needs little memory.
class LineList {
public:
    void add(std::size_t first, std::size_t last);
    void add(std::size_t line) { add(line, line); }
    bool empty() const { return m_count == 0; }
    std::size_t count() const { return m_count; }
    // "1, 3, 5-999999", or "1, 3, ..., 19 and 980 more" past the kept ranges.
    std::string text() const;

    static constexpr std::size_t kShownRanges = 10;

private:
    std::vector<std::pair<std::size_t, std::size_t>> m_ranges;
    std::size_t m_count = 0;
    std::size_t m_more = 0; // lines after the kept ranges
    std::size_t m_last = 0; // highest line added
};

// One field of a line split at one separator.
struct ImportCell {
    enum Kind { Empty, Number, Other } kind = Empty;
    double value = 0;
    bool quoted = false; // written between double quotes, as tables quote their text
    std::string text;    // blanks around it and the quotes dropped; kept only when asked for
};

// How the fields of a line are told apart.
struct FieldFormat {
    // ',', '\t' or ';'; ' ' for runs of blanks and tabs, as tables written with blanks are.
    char separator = ',';
    // A comma inside a field is the decimal mark (4,1 reads as 4.1).
    bool decimalComma = false;
    // A field may be written between double quotes ("a, b"; "" for a quote), as tables write
    // their text. A quote left open ends with the line.
    bool quotes = false;
    // A field between quotes is text, never a number, as a spreadsheet's text cells are.
    bool quotedText = false;
};

// Splits one line at one separator as its bytes arrive, so that a line of any length needs
// little memory: a field is one well-formed finite number, blanks around it allowed, or empty,
// or anything else. Only the first cells are kept; the rest are counted.
class FieldSplitter {
public:
    // keepText: the kept cells carry their text (at most kCellText bytes of it).
    void start(const FieldFormat& format, std::size_t keptCells, bool stopWhenDamaged,
               bool keepText = false);
    void feed(std::string_view part);
    void end();

    // A value line: every field a number, empty fields only at the end (trailing separators).
    bool valueLine() const { return !m_damaged && m_numbers > 0; }
    bool sawSeparator() const { return m_sawSeparator; }
    std::size_t numbers() const { return m_numbers; }
    const std::vector<ImportCell>& cells() const { return m_cells; }
    std::size_t otherCells() const { return m_others; }         // all of them, kept or not
    std::size_t longOtherCells() const { return m_longOthers; } // longer than a short cell
    // The fields up to the last one that is not empty: trailing separators do not count.
    std::size_t fields() const { return m_cellCount - m_pendingEmpty; }
    std::size_t cellCount() const { return m_cellCount; }      // trailing empty fields included
    bool numbersPastKept() const { return m_numbersPastKept; } // a number in a cell not kept
    std::vector<double> values() const;                        // the kept numbers, in order

    // The longest field read as a number; a longer one is no number.
    static constexpr std::size_t kMaxFieldLength = 4096;
    // The longest cell, blanks around it aside, that a spreadsheet writes for a missing value
    // ("NA", "n/a", "-", "#N/A", "missing"); a longer text is a label.
    static constexpr std::size_t kShortCell = 12;
    // The most of a cell's text that is kept: enough for any name or group label.
    static constexpr std::size_t kCellText = 256;

private:
    void finishField();
    // Forgets the field being read, for the next one.
    void startField();
    void append(std::string_view piece);

    FieldFormat m_format;
    bool m_stopWhenDamaged = false;
    bool m_keepText = false;
    std::size_t m_keptCells = 0;
    std::string m_field;
    bool m_fieldTooLong = false;
    bool m_fieldNonBlank = false;
    bool m_fieldStarted = false; // a non-blank byte of the field was seen
    bool m_inQuotes = false;
    bool m_quoted = false;
    bool m_quoteBefore = false; // the last byte inside quotes was a quote: "" or the closing one
    bool m_sawSeparator = false;
    bool m_damaged = false;
    std::size_t m_pendingEmpty = 0;
    std::size_t m_numbers = 0;
    std::size_t m_others = 0;
    std::size_t m_longOthers = 0;
    std::size_t m_cellCount = 0;
    bool m_numbersPastKept = false;
    std::vector<ImportCell> m_cells;
};

// What a reader learns of one line once it has ended.
struct ScannedLine {
    std::size_t number = 0;        // counted from 1
    std::string_view head;         // its first kHeadLength bytes (all of it when complete)
    bool complete = false;         // the whole line is in head
    bool blank = true;             // nothing but blanks and tabs
    bool beginsWithNumber = false; // blanks, a sign, then a digit or a point and a digit
};

// Cuts a stream of bytes into lines (LF, CR LF or CR; a UTF-8 byte-order mark dropped) as they
// arrive, so that a line of any length needs little memory. A reader gets each line's head as
// soon as it is known, the bytes after it in pieces, and the end of the line.
class LineScanner {
public:
    class Reader {
    public:
        virtual ~Reader() = default;
        // The line's first bytes (all of them when the line is short).
        virtual void lineHead(std::string_view head) = 0;
        // Bytes of the line after its head, in pieces.
        virtual void linePart(std::string_view part) = 0;
        virtual void lineEnd(const ScannedLine& line) = 0;
    };

    explicit LineScanner(Reader& reader);
    void feed(std::string_view bytes);
    // Ends the last line, if it has no terminator.
    void finish();
    // After finish: no line holds anything but blanks.
    bool emptyFile() const { return m_finished && !m_anyContent; }
    // The number of the next line.
    std::size_t line() const { return m_line; }

    static constexpr std::size_t kHeadLength = 4096;

private:
    void scan(std::string_view bytes);
    void consume(std::string_view part);
    void headReady(std::string_view text);
    void endLine();

    Reader& m_reader;
    bool m_finished = false;
    bool m_anyContent = false;
    bool m_startChecked = false; // for a byte-order mark
    std::string m_start;
    std::size_t m_line = 1;
    bool m_lineHasBytes = false;
    bool m_afterCR = false;
    std::string m_head;          // the line's first bytes when it arrives in pieces
    std::string_view m_headText; // its first bytes, wherever they lie
    bool m_headReady = false;
    bool m_headComplete = false;
    bool m_blank = true;
};

// Blanks, an optional sign, then a digit or a point and a digit: "0 mM", "1st group", "-.5x".
bool beginsWithNumber(std::string_view text);
bool allBlank(std::string_view text);
// The first bytes of text, at most max of them, never ending inside a UTF-8 character.
std::string_view cutText(std::string_view text, std::size_t max);
