// SPDX-License-Identifier: GPL-3.0-or-later
// The JZS Bayes factor of the two-sample and one-sample t-tests.
#pragma once

#include <cstdint>

// The JZS Bayes factor BF10 of the two-sample t-test (Rouder, Speckman, Sun, Morey and Iverson,
// 2009): the evidence for a difference of means against none, with a Cauchy prior of scale
// r = sqrt(2) / 2 ("medium", as in the BayesFactor package) on the standardized effect. It needs
// only Student's pooled t (either sign) and the group sizes, so it works for typed summary
// statistics too. Returned as its natural logarithm, so that BF10 far beyond the range of a
// double stays finite; +Inf for an infinite t; NaN for t NaN, n1 or n2 below 1 or n1 + n2 below
// 3. Good to about 1e-10 relative in BF10; never throws; a few tenths of a millisecond at most.
double jzsLogBayesFactor(double t, std::int64_t n1, std::int64_t n2) noexcept;

// The same for the one-sample and the paired t-test (Rouder and others, 2009, as BayesFactor's
// ttestBF(x, mu = ) and ttestBF(x, y, paired = TRUE)): t of the values (or the differences)
// against the test value, n values (or pairs), n - 1 d.f. NaN for t NaN or n below 2.
double jzsLogBayesFactorOneSample(double t, std::int64_t n) noexcept;
