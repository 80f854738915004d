// SPDX-License-Identifier: GPL-3.0-or-later
// Reads pairs of a label line and a value line, each pair a group.
#include "files/PairsReader.h"

namespace {
// The most of a label's text kept for the group's name.
std::string labelText(std::string_view head)
{
    return std::string(cutText(head, FieldSplitter::kCellText));
}
} // namespace

void PairsReader::lineHead(std::string_view head)
{
    // A label line is never split: a file of text reads as fast as it can be scanned.
    m_split = beginsWithNumber(head);
    if (!m_split) return;
    const std::size_t kept = m_maxValues + 1;
    m_comma.start({','}, kept, true);
    m_tab.start({'\t'}, kept, true);
    m_comma.feed(head);
    m_tab.feed(head);
}

void PairsReader::linePart(std::string_view part)
{
    if (!m_split) return;
    m_comma.feed(part);
    m_tab.feed(part);
}

void PairsReader::lineEnd(const ScannedLine& line)
{
    Kind kind = Kind::Text;
    if (line.blank) {
        kind = Kind::Blank;
    } else if (m_split) {
        m_comma.end();
        m_tab.end();
        kind = (m_comma.sawSeparator() ? m_comma : m_tab).valueLine() ? Kind::Value : Kind::Damaged;
    }
    const std::size_t number = line.number;
    // Blank lines between a label and its values are skipped, whatever the label starts with.
    if (m_pendingDamaged != 0 && kind == Kind::Blank) return;
    if (m_pendingDamaged != 0) {
        const std::size_t damaged = m_pendingDamaged;
        m_pendingDamaged = 0;
        m_labelBefore = false;
        m_lastTextLabel = 0;
        if (kind == Kind::Value) {
            group(damaged, number, m_pendingDamagedText);
            return;
        }
        m_report.refusedLines.add(damaged);
    }
    switch (kind) {
    case Kind::Blank:
        m_labelBefore = true;
        break;
    case Kind::Text:
        m_labelBefore = true;
        m_lastTextLabel = number;
        m_lastLabelText = labelText(line.head);
        break;
    case Kind::Value:
        if (m_labelBefore)
            group(m_lastTextLabel != 0 ? m_lastTextLabel : number, number,
                  m_lastTextLabel != 0 ? m_lastLabelText : std::string());
        else
            m_report.refusedLines.add(number);
        m_labelBefore = false;
        m_lastTextLabel = 0;
        break;
    case Kind::Damaged:
        m_pendingDamaged = number;
        m_pendingDamagedText = labelText(line.head);
        break;
    }
}

// A group too large for the store is refused with its label, and the import goes on.
void PairsReader::group(std::size_t label, std::size_t number, const std::string& name)
{
    const FieldSplitter& values = m_comma.sawSeparator() ? m_comma : m_tab;
    if (values.numbers() > m_maxValues) {
        m_report.refusedLines.add(label, number);
        m_report.tooManyValues = true;
        return;
    }
    ImportItem item;
    item.name = name;
    item.values = values.values();
    for (std::size_t i = 0; i < item.values.size(); ++i)
        item.sources.push_back({number, i});
    addGroup(std::move(item));
}

void PairsReader::finish(bool emptyFile)
{
    ImportReader::finish(emptyFile);
    if (m_pendingDamaged != 0)
        m_report.refusedLines.add(m_pendingDamaged);
    else if (m_labelBefore && m_lastTextLabel != 0)
        m_report.refusedLines.add(m_lastTextLabel); // a label with no value line after it
    m_pendingDamaged = 0;
    m_labelBefore = false;
}
