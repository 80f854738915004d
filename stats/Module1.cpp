#include "stats/Module1.h"

#include "stats/GroupStatistics.h"

#include <algorithm>
#include <iterator>

namespace Module1 {

double gData[kMaxValues + 1] = {};
std::int64_t gCount = 0;
std::int64_t gGroupNumber = 1;
std::int64_t gTestCount = 0;
std::int64_t gDataFlag = kDataEntry;
double gStoredData[kMaxGroups + 1][kMaxValues + 1] = {};
double gTheData[5][kMaxGroups + 1] = {};
double gTTests[6][kMaxTests + 1] = {};

namespace {

bool groupNumberValid()
{
    return gGroupNumber >= 1 && gGroupNumber <= kMaxGroups;
}

// The statistics of the group being typed, from its values in gData.
void rewriteStatistics()
{
    const std::int64_t g = gGroupNumber;
    if (gCount < 1) {
        for (const int row : {MeanRow, SEMRow, SDRow, NRow})
            gTheData[row][g] = 0;
        return;
    }
    const GroupStatistics s = groupStatistics(&gData[1], gCount);
    gTheData[MeanRow][g] = s.mean;
    gTheData[SEMRow][g] = s.sem;
    gTheData[SDRow][g] = s.sd;
    gTheData[NRow][g] = s.n;
}

} // namespace

const char* noRoomForValues(std::int64_t count)
{
    if (!groupNumberValid()) return kTooManyGroups;
    if (gCount < 0 || count > kMaxValues - gCount) return kTooManyValues;
    return nullptr;
}

const char* noRoomForGroup()
{
    return groupNumberValid() ? nullptr : kTooManyGroups;
}

const char* noRoomForTest()
{
    return gTestCount >= 0 && gTestCount < kMaxTests ? nullptr : kTooManyTests;
}

bool addValues(const double* values, std::int64_t count)
{
    if (count < 0 || noRoomForValues(count)) return false;
    if (count == 0) return true;
    for (std::int64_t i = 0; i < count; ++i)
        gData[++gCount] = values[i];
    rewriteStatistics();
    return true;
}

bool addValue(double value)
{
    return addValues(&value, 1);
}

bool removeValue(std::int64_t position)
{
    const std::int64_t n = gCount;
    if (position < 1 || position > n || n > kMaxValues || !groupNumberValid()) return false;
    for (std::int64_t i = position; i < n; ++i)
        gData[i] = gData[i + 1];
    gData[n] = 0;
    gCount = n - 1;
    rewriteStatistics();
    return true;
}

bool storeGroup()
{
    if (noRoomForGroup()) return false;
    const std::int64_t g = gGroupNumber;
    gStoredData[g][0] = static_cast<double>(gCount);
    for (std::int64_t i = 1; i <= gCount; ++i) {
        gStoredData[g][i] = gData[i];
        gData[i] = 0;
    }
    gGroupNumber = g + 1;
    gCount = 0;
    return true;
}

bool storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level, double df)
{
    if (noRoomForTest()) return false;
    const std::int64_t k = ++gTestCount;
    gTTests[FirstGroupRow][k] = static_cast<double>(group1);
    gTTests[SecondGroupRow][k] = static_cast<double>(group2);
    gTTests[TRow][k] = t;
    gTTests[LevelRow][k] = level;
    gTTests[DFRow][k] = df;
    return true;
}

void resetStore()
{
    std::fill(std::begin(gData), std::end(gData), 0.0);
    for (auto& row : gStoredData)
        std::fill(std::begin(row), std::end(row), 0.0);
    for (auto& row : gTheData)
        std::fill(std::begin(row), std::end(row), 0.0);
    for (auto& row : gTTests)
        std::fill(std::begin(row), std::end(row), 0.0);
    setStartValues();
}

void setStartValues()
{
    gGroupNumber = 1;
    gDataFlag = kDataEntry;
    gTestCount = 0;
    gCount = 0;
}

} // namespace Module1
