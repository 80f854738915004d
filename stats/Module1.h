#pragma once

#include <cstdint>
#include <type_traits>

// The one store that every window and command reads. Index orders follow the original layout:
// gStoredData is [group][position], gTheData and gTTests are [row][group or test]. Index 0 of
// groups and tests is never used. Only the functions below write the arrays, so that the room
// checks and the invariants live in one place.
namespace Module1 {

inline constexpr std::int64_t kMaxValues = 100; // values per group
inline constexpr std::int64_t kMaxGroups = 100; // stored groups
inline constexpr std::int64_t kMaxTests = 100;  // stored t-test results

// Rows of gTheData: the statistics of a group. Row 4 is never used.
enum StatisticRow : int { MeanRow = 0, SEMRow = 1, SDRow = 2, NRow = 3 };
// Rows of gTTests: the fields of a stored result. Row 5 is never used.
enum TestRow : int { FirstGroupRow = 0, SecondGroupRow = 1, TRow = 2, LevelRow = 3, DFRow = 4 };

extern double gData[kMaxValues + 1];
extern std::int64_t gCount;
extern std::int64_t gGroupNumber;
extern std::int64_t gTestCount;
extern std::int64_t gDataFlag;
extern double gStoredData[kMaxGroups + 1][kMaxValues + 1];
extern double gTheData[5][kMaxGroups + 1];
extern double gTTests[6][kMaxTests + 1];

static_assert(std::extent_v<decltype(gData)> == 101);
static_assert(std::extent_v<decltype(gStoredData), 0> == 101 &&
              std::extent_v<decltype(gStoredData), 1> == 101);
static_assert(std::extent_v<decltype(gTheData), 0> == 5 &&
              std::extent_v<decltype(gTheData), 1> == 101 && NRow < 5);
static_assert(std::extent_v<decltype(gTTests), 0> == 6 &&
              std::extent_v<decltype(gTTests), 1> == 101 && DFRow < 6);

// Entry modes held in gDataFlag.
inline constexpr std::int64_t kDataEntry = 0;
inline constexpr std::int64_t kSEMEntry = 1;
inline constexpr std::int64_t kSDEntry = 2;

// Refusals that keep every access inside the extents above.
inline constexpr const char* kTooManyValues = "A group can hold at most 100 values";
inline constexpr const char* kTooManyGroups = "At most 100 groups can be stored";
inline constexpr const char* kTooManyTests =
    "At most 100 t-test results can be stored; this result is not stored.";

// Room checks, made before anything is echoed or written: nullptr when there is room, else the
// refusal to show.
const char* noRoomForValues(std::int64_t count = 1); // count more values in the group being typed
const char* noRoomForGroup();                        // the group being typed has a column
const char* noRoomForTest();                         // one more stored t-test result

// Adds the values, in order, to the group being typed and rewrites its statistics in gTheData.
// All or nothing: false, with the store unchanged, when they do not all fit.
bool addValues(const double* values, std::int64_t count);
bool addValue(double value);
// Takes the value at position (1 to gCount) out of the group being typed; a group left without
// values gets the zero statistics of a group never typed. False when there is no such value.
bool removeValue(std::int64_t position);
// Moves the group being typed into gStoredData under its number and starts the next group.
// False, with the store unchanged, when the group has no column.
bool storeGroup();
// Counts one more t-test result and stores it under the new count. False, with the store
// unchanged, when the result store is full.
bool storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level, double df);

// Every element 0 and the start values of a launch; the program calls it once, tests per case.
void resetStore();
void setStartValues();

} // namespace Module1
