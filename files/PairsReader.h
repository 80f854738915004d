// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of label and value line pairs.
#pragma once

#include "files/ImportReader.h"

// Pairs of a label line and a value line (values separated by commas or tabs; blanks around a
// value and trailing separators allowed). Of several label lines in a row the last one counts
// and names the group; a line that begins with a number but is no value line is a label only
// when a value line follows. A value line without a label before it, a label without a value
// line after it and a group of more values than a group can hold are refused, and reading goes
// on.
class PairsReader : public ImportReader {
public:
    using ImportReader::ImportReader;

    void lineHead(std::string_view head) override;
    void linePart(std::string_view part) override;
    void lineEnd(const ScannedLine& line) override;
    void finish(bool emptyFile) override;

private:
    enum class Kind { Blank, Text, Value, Damaged };
    void group(std::size_t label, std::size_t number, const std::string& name);

    bool m_split = false;
    FieldSplitter m_comma, m_tab;
    bool m_labelBefore = false;       // the previous line is a label line
    std::size_t m_lastTextLabel = 0;  // the last label of the run that is not blank
    std::string m_lastLabelText;      // its text
    std::size_t m_pendingDamaged = 0; // a line that is a label only if a value line follows
    std::string m_pendingDamagedText;
};
