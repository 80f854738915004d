#include "stats/Module1.h"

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

bool groupHasRoom()
{
    return gCount < kMaxValues;
}

bool groupNumberValid()
{
    return gGroupNumber >= 1 && gGroupNumber <= kMaxGroups;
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
