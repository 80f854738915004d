// SPDX-License-Identifier: GPL-3.0-or-later
// The Mann-Whitney test and the Hodges-Lehmann shift of two groups.
#pragma once

#include "stats/DetailsChoices.h"
#include "stats/Interval.h"

#include <span>

// The Mann-Whitney (Wilcoxon rank-sum) test of two groups of values and the Hodges-Lehmann
// estimate of the shift between them, as R's wilcox.test(x, y, conf.int = TRUE) gives them, with
// its alternative and conf.level as chosen.
struct RankSumTest {
    double u = 0; // of group 1: the sum of its ranks (ties share their mean rank) - n1 (n1 + 1) / 2
    double p = 0; // for the alternative chosen; NaN when every value is the same
    // The exact null distribution, used when both groups have fewer than 50 values and no value
    // occurs twice; otherwise the normal approximation with the tie and continuity corrections.
    bool exact = false;
    double shift = 0; // median of all differences group 1 value - group 2 value
    Interval shiftCI; // exact or from the normal approximation, as the P; NaN with it; one bound
                      // infinite for a one-sided alternative
    double confidence = 0.95; // below the level chosen where groups this small cannot reach it;
                              // 0, with no interval, for one value in each group
    // The rank-biserial correlation 1 - 2 U2 / (n1 n2) (U2 the second group's U), signed as the
    // shift: from -1 to 1, positive when the first group's values tend to be larger. Its 95 %
    // interval is tanh(atanh(r) -+ 1.96 SE), SE the rank test's standard error of U (ties
    // corrected) times 2 / (n1 n2); NaN where |r| is 1 or every value is the same.
    double rankBiserial = 0;
    Interval rankBiserialCI;
};

// Everything NaN when a group is empty or a value is not finite. Never throws; well under a
// millisecond for two groups of 49 values, the largest with the exact distribution, and no list
// of all the differences is kept, whatever the sizes.
RankSumTest rankSumTest(std::span<const double> group1, std::span<const double> group2,
                        const DetailsChoices& choices = {}) noexcept;
