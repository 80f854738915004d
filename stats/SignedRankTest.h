// SPDX-License-Identifier: GPL-3.0-or-later
// The Wilcoxon signed-rank test and the Hodges-Lehmann centre of one set of values.
#pragma once

#include "stats/DetailsChoices.h"
#include "stats/Interval.h"

#include <span>

// The Wilcoxon signed-rank test of values against a test value (of paired differences against
// 0) and the Hodges-Lehmann estimate of their centre, as R's wilcox.test(x, mu = , conf.int =
// TRUE) gives them, with its alternative and conf.level.
struct SignedRankTest {
    // The sum of the ranks of |x - test value| (ties share their mean rank) over the values above
    // the test value; values equal to it are left out, as R leaves them out.
    double v = 0;
    double p = 0; // for the alternative; NaN when every value equals the test value
    // The exact null distribution, used when fewer than 50 values differ from the test value, no
    // two of them at the same distance from it and none equal to it; otherwise the normal
    // approximation with the tie and continuity corrections.
    bool exact = false;
    std::size_t counted = 0; // the values that differ from the test value
    // The median of the n (n + 1) / 2 averages of two values (each value with itself too), the
    // Walsh averages: the rank test's estimate of the values' centre.
    double median = 0;
    Interval medianCI; // exact or by the normal approximation, as the P; NaN where none exists
    // Below the level chosen where too few values cannot reach it; 0, with no interval, where
    // none can be had (one value, or all values equal).
    double confidence = 0.95;
};

// Everything NaN for no values or a value (or its distance from the test value) not finite.
// Never throws; well under a millisecond for 100 values.
SignedRankTest signedRankTest(std::span<const double> values, double testValue,
                              const DetailsChoices& choices = {}) noexcept;
