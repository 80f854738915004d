// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the t-test's assumptions on the groups' values: Shapiro-Wilk and Brown-Forsythe.
#pragma once

#include <span>

// Checks of the t-test's assumptions on the values of the groups: normality within each group
// and equal spreads. Both never throw and are quick for any input.

// Shapiro-Wilk's W and its P by Royston's algorithm (AS R94, 1995), for 3 to 5000 values.
struct ShapiroWilk {
    enum class Status {
        Done,
        WrongCount, // fewer than 3 or more than 5000 values
        AllEqual,   // no spread: W is not defined
        NotFinite,  // a value is infinite or not a number
    };
    Status status = Status::WrongCount;
    double w = 0; // NaN unless Done
    double p = 0; // of normality, small when the values are not normal; NaN unless Done
};
ShapiroWilk shapiroWilk(std::span<const double> values) noexcept;

// The Brown-Forsythe test of equal variances: Levene's one-way analysis of variance on the
// absolute deviations from each group's median, F on 1 and n1 + n2 - 2 d.f. All NaN where it
// is not defined: an empty group, only 2 values in all, deviations that do not vary within the
// groups (groups of 2 values, constant groups), a value not finite.
struct BrownForsythe {
    double f = 0;
    double df2 = 0; // n1 + n2 - 2; the first d.f. is 1
    double p = 0;
};
BrownForsythe brownForsythe(std::span<const double> group1,
                            std::span<const double> group2) noexcept;
