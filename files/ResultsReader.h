// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of a saved results file: its group blocks and t-test rows.
#pragma once

#include "files/ImportReader.h"

#include <utility>

// A saved results file, block by block: each group block is restored with the values written in
// it, and each t-test row names two of its groups (by their index among the groups read). A
// block that is not as written is not read at all; a t-test row is read only when both of its
// groups were. Its groups carry no names: the file has none.
class ResultsReader : public ImportReader {
public:
    using ImportReader::ImportReader;

    void lineHead(std::string_view) override {}
    void linePart(std::string_view) override {}
    void lineEnd(const ScannedLine& line) override;
    void finish(bool emptyFile) override;

    // The first two lines of a results file.
    static bool firstLine(std::string_view text) { return text == "Group number 1"; }
    static bool secondLine(std::string_view text) { return text == "Data values"; }

private:
    enum class State {
        BetweenGroups,
        DataValues,
        Values,
        Heading,
        Statistics,
        Broken,
        TestHeading,
        Tests
    };
    void refuseBlock(std::size_t last);
    bool inBlock() const;

    State m_state = State::BetweenGroups;
    std::size_t m_blockStart = 0;
    std::size_t m_blockNumber = 0;
    std::size_t m_blockValuesLine = 0;
    std::vector<double> m_blockValues;
    bool m_blockZeroLine = false; // the value line is the single text "0"
    std::vector<std::pair<std::size_t, std::size_t>> m_fileGroups; // number in file, index
    std::size_t m_groups = 0;
    std::size_t m_lastLine = 0;
};
