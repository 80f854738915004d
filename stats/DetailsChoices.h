// SPDX-License-Identifier: GPL-3.0-or-later
// The design, alternative and confidence chosen for the details, and what they change.
#pragma once

#include "stats/Interval.h"

#include <string>

// What the user chooses about how the details test and estimate: the design of the study, the
// alternative hypothesis and the confidence level of every interval.
enum class Design {
    Independent, // two independent groups
    Paired,      // the two groups' values paired by position
    OneSample,   // each group against a test value
};

// Which difference the test looks for: first - second (or the mean - the test value) different
// from 0, above 0 or below 0.
enum class Alternative { TwoSided, FirstGreater, FirstLess };

struct DetailsChoices {
    Alternative alternative = Alternative::TwoSided;
    double confidence = 0.95; // 0.90, 0.95 or 0.99

    // 1 - confidence as the level is written: 0.05 itself, not 0.050000000000000044.
    double alpha() const noexcept;
};

// P of Student's t on df d.f. for the alternative: two-sided (|t| used), the upper tail for
// first greater, the lower tail for first less. NaN where the distribution is not defined.
double tTestP(double t, double df, Alternative alternative) noexcept;

// The interval estimate -+ t quantile x se: two-sided, or open above (first greater: low to Inf)
// or below (first less: -Inf to high) at the confidence chosen.
Interval tInterval(double estimate, double se, double df, const DetailsChoices& choices) noexcept;

// The upper point of the standard normal beyond which lies the given share.
double normalUpperPoint(double share) noexcept;

// The words before a P's value: "two-sided P", "one-sided P (first less)".
std::string sidedPName(Alternative alternative);
// "95% CI", "90% CI", "99% CI".
std::string confidenceName(double confidence);
