#pragma once

#include <cstdint>

// The one store that every window and command reads and writes directly. Index orders follow
// the original layout: gStoredData is [group][position], gTheData and gTTests are
// [field][group or test]. Index 0 of groups and tests is never used.
namespace Module1 {

inline constexpr std::int64_t kMaxValues = 100; // values per group
inline constexpr std::int64_t kMaxGroups = 100; // stored groups
inline constexpr std::int64_t kMaxTests = 100;  // stored t-test results

extern double gData[kMaxValues + 1];
extern std::int64_t gCount;
extern std::int64_t gGroupNumber;
extern std::int64_t gTestCount;
extern std::int64_t gDataFlag;
extern double gStoredData[kMaxGroups + 1][kMaxValues + 1];
extern double gTheData[5][kMaxGroups + 1];
extern double gTTests[6][kMaxTests + 1];

// Entry modes held in gDataFlag.
inline constexpr std::int64_t kDataEntry = 0;
inline constexpr std::int64_t kSEMEntry = 1;
inline constexpr std::int64_t kSDEntry = 2;

// Refusals that keep every access inside the extents above.
inline constexpr const char* kTooManyValues = "A group can hold at most 100 values";
inline constexpr const char* kTooManyGroups = "At most 100 groups can be stored";
inline constexpr const char* kTooManyTests =
    "At most 100 t-test results can be stored; this result is not stored.";

// Room checks, made before anything is echoed or written.
bool groupHasRoom();     // one more value fits the group being typed
bool groupNumberValid(); // the group being typed has a column (at most 100 groups stored)

// Every element 0 and the start values of a launch; the program calls it once, tests per case.
void resetStore();
void setStartValues();

} // namespace Module1
