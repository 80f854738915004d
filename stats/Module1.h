// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The statistics of a group as the store holds them (n counts the values).
struct StoredStatistics {
    double mean = 0, sem = 0, sd = 0;
    std::int64_t n = 0;
};

// A stored t-test result: the groups compared, t, the level it is significant at (0 for not
// significant) and the degrees of freedom.
struct StoredTest {
    std::int64_t group1 = 0, group2 = 0;
    double t = 0, level = 0, df = 0;
};

// The one storage of a session's data: the group being typed, the stored groups with their
// statistics and names, the stored t-test results, the counters and the entry mode.
// gStoredData is [group][position] with the count at position 0, gTheData and gTTests are
// [row][group or test], so that a journal and a saved file write the arrays as they stand.
// Index 0 of groups and tests is never used. Only the member functions below write, so that the
// room checks and the invariants live in one place, and readers outside use the typed reads
// (statistics, storedValues, storedTest, groupName) rather than the arrays. It is plain data
// without Qt: the application's DataStore owns one and tells its observers of every change.
struct Module1 {
    static constexpr std::int64_t kMaxValues = 100; // values per group
    static constexpr std::int64_t kMaxGroups = 100; // stored groups
    static constexpr std::int64_t kMaxTests = 100;  // stored t-test results
    // The longest group name, in characters.
    static constexpr std::size_t kMaxNameLength = 60;

    // Rows of gTheData: the statistics of a group. Row 4 is never used.
    enum StatisticRow : int { MeanRow = 0, SEMRow = 1, SDRow = 2, NRow = 3 };
    // Rows of gTTests: the fields of a stored result. Row 5 is never used.
    enum TestRow : int { FirstGroupRow = 0, SecondGroupRow = 1, TRow = 2, LevelRow = 3, DFRow = 4 };

    // Entry modes held in gDataFlag.
    static constexpr std::int64_t kDataEntry = 0;
    static constexpr std::int64_t kSEMEntry = 1;
    static constexpr std::int64_t kSDEntry = 2;

    // Refusals that keep every access inside the extents below.
    static constexpr const char* kTooManyValues = "A group can hold at most 100 values";
    static constexpr const char* kTooManyGroups = "At most 100 groups can be stored";
    static constexpr const char* kTooManyTests =
        "At most 100 t-test results can be stored; this result is not stored.";

    double gData[kMaxValues + 1] = {};
    std::int64_t gCount = 0;
    std::int64_t gGroupNumber = 1;
    std::int64_t gTestCount = 0;
    std::int64_t gDataFlag = kDataEntry;
    double gStoredData[kMaxGroups + 1][kMaxValues + 1] = {};
    double gTheData[5][kMaxGroups + 1] = {};
    double gTTests[6][kMaxTests + 1] = {};
    // The names given to stored groups, UTF-8; empty for the default name "Group N".
    std::string gGroupName[kMaxGroups + 1];
    // Stored groups the user deleted. Their numbers are never given again in the session, so
    // that a number always means the same group; their room is not given back either.
    bool gDeleted[kMaxGroups + 1] = {};
    // Stored t-test results the user deleted, or whose groups were deleted. The others keep
    // their numbers, and the room is not given back, as for groups.
    bool gTestDeleted[kMaxTests + 1] = {};

    // Room checks, made before anything is echoed or written: nullptr when there is room, else
    // the refusal to show.
    const char* noRoomForValues(std::int64_t count = 1) const; // more values in the typed group
    const char* noRoomForGroup() const;                        // the typed group has a column
    const char* noRoomForTest() const;                         // one more stored result

    // Adds the values, in order, to the group being typed and rewrites its statistics in
    // gTheData. All or nothing: false, with the store unchanged, when they do not all fit.
    bool addValues(const double* values, std::int64_t count);
    bool addValue(double value);
    // Takes the value at position (1 to gCount) out of the group being typed; a group left
    // without values gets the zero statistics of a group never typed. False when there is no
    // such value.
    bool removeValue(std::int64_t position);
    // Moves the group being typed into gStoredData under its number, with the name (cleaned by
    // groupNameFrom; empty for the default), and starts the next group. False, with the store
    // unchanged, when the group has no column.
    bool storeGroup(std::string_view name = {});
    // Counts one more t-test result and stores it under the new count. False, with the store
    // unchanged, when the result store is full.
    bool storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level,
                         double df);
    // Names a stored group (cleaned by groupNameFrom; empty gives back the default). False when
    // g is no stored group.
    bool setGroupName(std::int64_t g, std::string_view name);

    // Deletes the stored groups among groups, and every stored t-test result that compares one
    // of them. The number of results deleted.
    std::int64_t deleteGroups(const std::int64_t* groups, std::int64_t count);
    // Deletes the stored t-test results among tests; the others keep their numbers. The number
    // deleted.
    std::int64_t deleteTests(const std::int64_t* tests, std::int64_t count);

    bool isStoredGroup(std::int64_t g) const
    {
        return g >= 1 && g < gGroupNumber && g <= kMaxGroups && !gDeleted[g];
    }
    // The stored groups that were not deleted.
    std::int64_t storedGroupCount() const;
    // A stored t-test result (1 to gTestCount) that was not deleted.
    bool isStoredTest(std::int64_t k) const
    {
        return k >= 1 && k <= gTestCount && k <= kMaxTests && !gTestDeleted[k];
    }
    std::int64_t storedTestCount() const;
    // The name shown for group g: the one given, or "Group g".
    std::string groupName(std::int64_t g) const;
    // The name given to stored group g; empty for the default name or no stored group.
    std::string_view givenName(std::int64_t g) const
    {
        return isStoredGroup(g) ? std::string_view(gGroupName[g]) : std::string_view();
    }
    // The values of the group being typed, in order.
    std::span<const double> typedValues() const
    {
        return {&gData[1],
                static_cast<std::size_t>(std::clamp<std::int64_t>(gCount, 0, kMaxValues))};
    }
    // The stored values of group g, in order; empty when g is no stored group.
    std::span<const double> storedValues(std::int64_t g) const;
    // The statistics of group g: a stored group, or the group being typed (gGroupNumber); zeros
    // for any other number.
    StoredStatistics statistics(std::int64_t g) const;
    // Stored t-test result k; zeros when k is no stored result.
    StoredTest storedTest(std::int64_t k) const;

    // The start values of a launch (every array keeps what it holds).
    void setStartValues();
};

static_assert(std::extent_v<decltype(Module1::gData)> == 101);
static_assert(std::extent_v<decltype(Module1::gStoredData), 0> == 101 &&
              std::extent_v<decltype(Module1::gStoredData), 1> == 101);
static_assert(std::extent_v<decltype(Module1::gTheData), 0> == 5 &&
              std::extent_v<decltype(Module1::gTheData), 1> == 101 && Module1::NRow < 5);
static_assert(std::extent_v<decltype(Module1::gTTests), 0> == 6 &&
              std::extent_v<decltype(Module1::gTTests), 1> == 101 && Module1::DFRow < 6);

// The name a text gives a group: blanks and control characters around it dropped, those inside
// made single blanks, bytes that are not UTF-8 read as Latin-1, and cut to kMaxNameLength
// characters. Empty when nothing is left.
std::string groupNameFrom(std::string_view text);
