#pragma once

#include <cstdint>

struct GroupStatistics {
    double mean;
    double sem;
    double sd;
    double n;
};

// Mean, SEM, SD (denominator n - 1) and n of values[0..n-1]. The sums are taken on data shifted
// by the first value and the variance by the corrected two-pass formula, so identical values
// give exactly 0 and large values with a small spread keep their digits. One value gives a
// not-a-number SD and SEM; an SD or SEM below 1e-80 or above 1e80 is shown as 0.
GroupStatistics groupStatistics(const double* values, std::int64_t n);
