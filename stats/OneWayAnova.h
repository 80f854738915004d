// SPDX-License-Identifier: GPL-3.0-or-later
// The F tests of the comparison of several groups: the one-way and Welch's ANOVA.
#pragma once

#include <span>
#include <vector>

// An F test: F on df1 and df2 d.f. and its upper tail P; F and P are NaN where it does not exist.
struct FTest {
    double f = 0;
    double df1 = 0;
    double df2 = 0;
    double p = 0;
};

// P(F > f) on df1 and df2 d.f.: 0 for an infinite f, NaN for a NaN one.
double fUpper(double f, double df1, double df2);

// The mean of values, and of all the groups' values, corrected by the mean of the deviations
// from the first result: values that are all equal give that value exactly, whatever the
// rounding of their sum, so that they show no spread and no difference.
double meanOf(std::span<const double> v);
double grandMean(const std::vector<std::vector<double>>& g);

// The one-way analysis of variance of groups already scaled by a power of two so that no square
// overflows, with its sums of squares between and within the groups; F and P are NaN without
// variation within the groups or with N <= k.
FTest oneWay(const std::vector<std::vector<double>>& g, double* between = nullptr,
             double* within = nullptr);
