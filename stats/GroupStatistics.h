// SPDX-License-Identifier: GPL-3.0-or-later
// A group's mean, SEM, SD and n from its values.
#pragma once

#include <cstdint>

struct GroupStatistics {
    double mean;
    double sem;
    double sd;
    double n;
};

// Mean, SEM, SD (denominator n - 1) and n of values[0..n-1]. The values are scaled by a power of
// two before anything is summed or squared, the sum is carried in double-double and the variance
// taken by the corrected two-pass formula around that mean, so every finite input whose true
// results are finite doubles gives them (identical values give exactly 0, large values with a
// small spread keep their digits). One value gives a not-a-number SD and SEM.
GroupStatistics groupStatistics(const double* values, std::int64_t n) noexcept;
