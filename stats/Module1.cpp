// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/Module1.h"

#include "stats/GroupStatistics.h"
#include "stats/NumberText.h"

#include <algorithm>
#include <vector>

namespace {

// A number that indexes a column of gStoredData, gTheData and gGroupName. After the hundredth
// group is stored, gGroupNumber is 101 and fails this, so every room check refuses from then on.
bool groupNumberValid(std::int64_t g)
{
    return g >= 1 && g <= Module1::kMaxGroups;
}

// The statistics of the group being typed, from its values in gData.
void rewriteStatistics(Module1& m)
{
    // Both callers check gGroupNumber before calling, so g stays inside the columns.
    const std::int64_t g = m.gGroupNumber;
    // A group left without values gets zeros, the statistics of a group never typed, rather than
    // the NaN that groupStatistics gives for n below 1.
    if (m.gCount < 1) {
        for (const int row : {Module1::MeanRow, Module1::SEMRow, Module1::SDRow, Module1::NRow})
            m.gTheData[row][g] = 0;
        return;
    }
    // The values sit at gData[1..gCount], with index 0 unused. A single value gives NaN for SEM
    // and SD.
    const GroupStatistics s = groupStatistics(&m.gData[1], m.gCount);
    m.gTheData[Module1::MeanRow][g] = s.mean;
    m.gTheData[Module1::SEMRow][g] = s.sem;
    m.gTheData[Module1::SDRow][g] = s.sd;
    m.gTheData[Module1::NRow][g] = s.n;
}

// The length of the UTF-8 sequence that starts text, or 0 when it is none.
std::size_t utf8Sequence(std::string_view text)
{
    // text must not be empty: its first byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 are left out, since they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of text is rejected.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) return 0;
        // Example: E2 82 AC builds 0x2, then 0x82, then 0x20AC. That is at least 0x800, so it
        // gives length 3.
        code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are no UTF-8.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    return length;
}

bool validUtf8(std::string_view text)
{
    // Any invalid sequence rejects the whole text; empty text counts as valid.
    while (!text.empty()) {
        const std::size_t length = utf8Sequence(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string latin1ToUtf8(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Latin-1 byte b is code point b, so 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

} // namespace

std::string groupNameFrom(std::string_view text)
{
    // After this, every sequence is valid UTF-8, so utf8Sequence never returns 0 below and rest
    // always shrinks.
    const std::string utf8 = validUtf8(text) ? std::string(text) : latin1ToUtf8(text);
    std::string name;
    std::size_t characters = 0;
    bool gap = false;
    std::string_view rest = utf8;
    // characters counts code points, not bytes.
    while (!rest.empty() && characters < Module1::kMaxNameLength) {
        const std::size_t length = utf8Sequence(rest);
        const auto lead = static_cast<unsigned char>(rest[0]);
        // Blanks and control characters (a tab, a line break, C1 controls) separate words.
        const bool space =
            lead <= 0x20 || lead == 0x7F ||
            (length == 2 && lead == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0);
        if (space) {
            // A gap is only noted once the name has text, so leading blanks are dropped. The blank
            // itself is written only before the next word, so trailing blanks vanish.
            gap = !name.empty();
        } else {
            if (gap) {
                name += ' ';
                ++characters;
                gap = false;
                if (characters == Module1::kMaxNameLength) break;
            }
            name.append(rest.substr(0, length));
            ++characters;
        }
        rest.remove_prefix(length);
    }
    return name;
}

const char* Module1::noRoomForValues(std::int64_t count) const
{
    if (!groupNumberValid(gGroupNumber)) return kTooManyGroups;
    // Written as a subtraction so that gCount + count cannot overflow. Example: gCount 98 and
    // count 3 gives 3 > 2, which is refused.
    if (gCount < 0 || count > kMaxValues - gCount) return kTooManyValues;
    return nullptr;
}

const char* Module1::noRoomForGroup() const
{
    return groupNumberValid(gGroupNumber) ? nullptr : kTooManyGroups;
}

const char* Module1::noRoomForTest() const
{
    // storeTestResult increments first, so at 99 the new result goes to column 100, the last one.
    return gTestCount >= 0 && gTestCount < kMaxTests ? nullptr : kTooManyTests;
}

bool Module1::addValues(const double* values, std::int64_t count)
{
    // Checked before any write, so a refusal leaves the store unchanged. A count of 0 succeeds
    // without recomputing.
    if (count < 0 || noRoomForValues(count)) return false;
    if (count == 0) return true;
    for (std::int64_t i = 0; i < count; ++i)
        gData[++gCount] = values[i];
    rewriteStatistics(*this);
    return true;
}

bool Module1::addValue(double value)
{
    return addValues(&value, 1);
}

bool Module1::removeValue(std::int64_t position)
{
    const std::int64_t n = gCount;
    // The bound on n keeps gData[i + 1] inside the array.
    if (position < 1 || position > n || n > kMaxValues || !groupNumberValid(gGroupNumber))
        return false;
    // Example: with n 4 and position 2, slots 3 and 4 shift down one, slot 4 is zeroed, and gCount
    // becomes 3.
    for (std::int64_t i = position; i < n; ++i)
        gData[i] = gData[i + 1];
    gData[n] = 0;
    gCount = n - 1;
    rewriteStatistics(*this);
    return true;
}

bool Module1::storeGroup(std::string_view name)
{
    if (noRoomForGroup()) return false;
    const std::int64_t g = gGroupNumber;
    // The count is kept as a double at position 0; storedValues reads it back clamped.
    gStoredData[g][0] = static_cast<double>(gCount);
    for (std::int64_t i = 1; i <= gCount; ++i) {
        gStoredData[g][i] = gData[i];
        // The typed slots are zeroed as they move, so the next group starts empty. The statistics
        // already in gTheData column g stay with the stored group.
        gData[i] = 0;
    }
    gGroupName[g] = groupNameFrom(name);
    // The next typed group takes the next column.
    gGroupNumber = g + 1;
    gCount = 0;
    return true;
}

bool Module1::storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level,
                              double df)
{
    if (noRoomForTest()) return false;
    // Results are numbered from 1, and their numbers are never given again.
    const std::int64_t k = ++gTestCount;
    gTTests[FirstGroupRow][k] = static_cast<double>(group1);
    gTTests[SecondGroupRow][k] = static_cast<double>(group2);
    gTTests[TRow][k] = t;
    gTTests[LevelRow][k] = level;
    gTTests[DFRow][k] = df;
    return true;
}

bool Module1::setGroupName(std::int64_t g, std::string_view name)
{
    if (!isStoredGroup(g)) return false;
    gGroupName[g] = groupNameFrom(name);
    return true;
}

std::int64_t Module1::deleteGroups(const std::int64_t* groups, std::int64_t count)
{
    bool any = false;
    // Invalid, unstored or repeated numbers are skipped by isStoredGroup.
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t g = groups[i];
        if (!isStoredGroup(g)) continue;
        std::fill(std::begin(gStoredData[g]), std::end(gStoredData[g]), 0.0);
        for (auto& row : gTheData)
            row[g] = 0;
        gGroupName[g].clear();
        gDeleted[g] = true;
        any = true;
    }
    // The return counts deleted results, not groups.
    if (!any) return 0;
    std::vector<std::int64_t> comparing;
    // Collects every result with a group that is no longer stored. Results deleted earlier hold
    // group 0 and are collected too, but deleteTests skips them, so they are not counted again.
    for (std::int64_t k = 1; k <= std::min(gTestCount, kMaxTests); ++k) {
        const auto first = static_cast<std::int64_t>(gTTests[FirstGroupRow][k]);
        const auto second = static_cast<std::int64_t>(gTTests[SecondGroupRow][k]);
        if (!isStoredGroup(first) || !isStoredGroup(second)) comparing.push_back(k);
    }
    return deleteTests(comparing.data(), static_cast<std::int64_t>(comparing.size()));
}

std::int64_t Module1::deleteTests(const std::int64_t* tests, std::int64_t count)
{
    std::int64_t deleted = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t k = tests[i];
        if (!isStoredTest(k)) continue;
        for (auto& row : gTTests)
            row[k] = 0;
        gTestDeleted[k] = true;
        ++deleted;
    }
    return deleted;
}

std::int64_t Module1::storedTestCount() const
{
    std::int64_t count = 0;
    for (std::int64_t k = 1; k <= std::min(gTestCount, kMaxTests); ++k)
        if (!gTestDeleted[k]) ++count;
    return count;
}

std::int64_t Module1::storedGroupCount() const
{
    std::int64_t count = 0;
    // Only groups below gGroupNumber are stored; the typed group is not counted.
    for (std::int64_t g = 1; g < gGroupNumber && g <= kMaxGroups; ++g)
        if (!gDeleted[g]) ++count;
    return count;
}

std::string Module1::groupName(std::int64_t g) const
{
    // Example: unnamed group 3 reads "Group 3". Out-of-range numbers get the same form.
    if (groupNumberValid(g) && !gGroupName[g].empty()) return gGroupName[g];
    return "Group " + NumberText::integer(g);
}

std::span<const double> Module1::storedValues(std::int64_t g) const
{
    if (!isStoredGroup(g)) return {};
    const auto n =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(gStoredData[g][0]), 0, kMaxValues);
    return {&gStoredData[g][1], static_cast<std::size_t>(n)};
}

StoredStatistics Module1::statistics(std::int64_t g) const
{
    // The typed group is accepted even though it is not stored yet.
    if (!isStoredGroup(g) && !(g == gGroupNumber && g >= 1 && g <= kMaxGroups)) return {};
    // n is counted by addValues, so it is a whole number within the room.
    return {gTheData[MeanRow][g], gTheData[SEMRow][g], gTheData[SDRow][g],
            std::clamp<std::int64_t>(static_cast<std::int64_t>(gTheData[NRow][g]), 0, kMaxValues)};
}

StoredTest Module1::storedTest(std::int64_t k) const
{
    if (!isStoredTest(k)) return {};
    // Group numbers are stored from whole numbers of stored groups.
    return {static_cast<std::int64_t>(gTTests[FirstGroupRow][k]),
            static_cast<std::int64_t>(gTTests[SecondGroupRow][k]), gTTests[TRow][k],
            gTTests[LevelRow][k], gTTests[DFRow][k]};
}

void Module1::setStartValues()
{
    // With gGroupNumber 1 and gTestCount 0, isStoredGroup and isStoredTest find nothing stored,
    // whatever the arrays still hold.
    gGroupNumber = 1;
    gDataFlag = kDataEntry;
    gTestCount = 0;
    gCount = 0;
}
