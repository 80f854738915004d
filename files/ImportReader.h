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
};

// Splits one line at one separator as its bytes arrive, so that a line of any length needs
// little memory: a field is one well-formed finite number, blanks around it allowed, or empty, or
// anything else. Only the first cells are kept; the rest are counted.
class FieldSplitter {
public:
    void start(char separator, bool decimalComma, std::size_t keptCells, bool stopWhenDamaged);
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
    bool numbersPastKept() const { return m_numbersPastKept; } // a number in a cell not kept
    std::vector<double> values() const;                        // the kept numbers, in order

    // The longest field read as a number; a longer one is no number.
    static constexpr std::size_t kMaxFieldLength = 4096;
    // The longest cell, blanks around it aside, that a spreadsheet writes for a missing value
    // ("NA", "n/a", "-", "#N/A", "missing"); a longer text is a label.
    static constexpr std::size_t kShortCell = 12;

private:
    void finishField(std::string_view field);

    char m_separator = ',';
    bool m_decimalComma = false;
    bool m_stopWhenDamaged = false;
    std::size_t m_keptCells = 0;
    std::string m_field;
    bool m_fieldTooLong = false;
    bool m_fieldNonBlank = false;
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

// What an import file holds, read as a stream: groups of values, and in a saved results file
// also the t-tests to run again. Three layouts are told apart by the first lines:
// - a saved results file begins with the lines "Group number 1" and "Data values": each group
//   block is restored with the values written in it and each t-test row names two of its groups;
// - a column file: a label line followed by two lines of numbers (empty cells allowed), which
//   pairs cannot be, or a header of two or more names followed by two rows no wider than it,
//   each with a number and otherwise only empty or short cells ("NA", "-"); each column
//   (separated by commas, tabs or semicolons; with semicolons a decimal comma reads as a point)
//   is one group; empty cells are skipped, cells that are not numbers are skipped and counted;
// - otherwise pairs of a label line and a value line (commas or tabs between the values).
// A group or column with more values than a group can hold is refused, and reading goes on.
// Lines end in LF, CR LF or CR; a UTF-8 byte-order mark is ignored. Bytes are only compared with
// ASCII characters (and the UTF-8 minus sign), so text in any encoding reads the same.
class ImportReader {
public:
    enum class Layout { Unknown, Pairs, Columns, Results };

    // A group to store, or a t-test to run on two groups given by their index among the groups
    // of this import (counted from 0).
    struct Item {
        bool isTest = false;
        std::vector<double> values; // all values of the group, at most maxValues
        std::size_t count = 0;      // as many as values
        std::size_t first = 0, second = 0;
    };

    ImportReader(std::size_t maxValues, std::size_t maxGroups);

    void feed(std::string_view bytes);
    void finish();
    // The items ready since the last call, in file order. Groups of a column file are ready only
    // when the whole file has been read.
    std::vector<Item> take();

    Layout layout() const { return m_layout; }
    // A group, a column or a saved group was refused for holding more values than a group can.
    bool tooManyValues() const { return m_tooManyValues; }
    // The columns (counted from 1) refused for that.
    const LineList& refusedColumns() const { return m_refusedColumns; }
    // A column past the last one a group could be made of holds numbers.
    bool columnsPastLimit() const { return m_columnsPastLimit; }
    // After finish: no line holds anything but blanks.
    bool emptyFile() const { return m_finished && !m_anyContent; }
    const LineList& refusedLines() const { return m_refused; }
    std::size_t skippedCells() const { return m_skippedCells; }
    const LineList& skippedCellLines() const { return m_skippedCellLines; }

    static constexpr std::size_t kHeadLength = 4096; // bytes of a line kept as its text

private:
    enum class Kind { Blank, Text, Value, Damaged };
    struct EarlyLine {
        std::size_t number = 0;
        bool blank = false, begins = false;
        FieldSplitter comma, tab, semicolon;
        const FieldSplitter& at(char separator) const
        {
            return separator == ',' ? comma : separator == '\t' ? tab : semicolon;
        }
    };

    void scan(std::string_view bytes);
    void consume(std::string_view part);
    void headReady(std::string_view text);
    void endLine();
    Kind pairKind(bool blank, bool begins, const FieldSplitter& comma,
                  const FieldSplitter& tab) const;
    const FieldSplitter& columnSplitter() const;
    void decideLayout();
    char columnSeparator(const std::vector<EarlyLine>& early) const;
    void pairsLine(std::size_t number, Kind kind, const FieldSplitter& values);
    void pairsGroup(std::size_t label, std::size_t number, const FieldSplitter& values);
    void pairsEnd();
    void columnsLine(std::size_t number, const FieldSplitter& row);
    void columnsEnd();
    void resultsLine(std::size_t number, std::string_view text, bool complete);
    void resultsEnd();
    void resultsRefuseBlock(std::size_t last);
    void addGroup(std::vector<double> values, std::size_t count);

    std::size_t m_maxValues;
    std::size_t m_maxGroups;
    Layout m_layout = Layout::Unknown;
    bool m_finished = false;
    bool m_anyContent = false;
    LineList m_refused;
    bool m_tooManyValues = false;
    std::vector<Item> m_items;
    std::size_t m_groups = 0; // groups made so far

    // The line being read.
    bool m_startChecked = false; // for a byte-order mark
    std::string m_start;
    std::size_t m_line = 1;
    bool m_lineHasBytes = false;
    bool m_afterCR = false;
    std::string m_head;          // the line's first bytes when it arrives in pieces
    std::string_view m_headText; // its first bytes, wherever they lie
    bool m_headReady = false;
    bool m_headComplete = false; // the whole line is in m_head
    bool m_blank = true;
    bool m_begins = false;
    FieldSplitter m_comma, m_tab, m_semicolon;
    bool m_splitComma = false, m_splitTab = false, m_splitSemicolon = false;

    // Lines 1 to 3, held until the layout is known.
    std::vector<EarlyLine> m_early;
    bool m_firstIsGroupHeading = false;

    // Pairs.
    bool m_labelBefore = false;       // the previous line is a label line
    std::size_t m_lastTextLabel = 0;  // the last label of the run that is not blank
    std::size_t m_pendingDamaged = 0; // a line that is a label only if a value line follows

    // Columns.
    char m_columnSeparator = ',';
    struct Column {
        std::vector<double> values;
        std::size_t count = 0;
    };
    std::vector<Column> m_columns;
    LineList m_refusedColumns;
    bool m_columnsPastLimit = false;
    std::size_t m_skippedCells = 0;
    LineList m_skippedCellLines;

    // Results.
    enum class ResultsState {
        BetweenGroups,
        DataValues,
        Values,
        Heading,
        Statistics,
        Broken,
        TestHeading,
        Tests
    };
    ResultsState m_results = ResultsState::BetweenGroups;
    std::size_t m_blockStart = 0;
    std::size_t m_blockNumber = 0;
    std::vector<double> m_blockValues;
    bool m_blockZeroLine = false; // the value line is the single text "0"
    std::vector<std::pair<std::size_t, std::size_t>> m_fileGroups; // number in file, index
};

// The one message box of an import: the limit that stopped it, then the lines not read, then the
// cells skipped, as paragraphs separated by an empty line. Empty when there is nothing to say.
std::string importMessage(std::string_view limit, const ImportReader& reader);
