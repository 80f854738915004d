// SPDX-License-Identifier: GPL-3.0-or-later
// The confidence interval of an effect size from the noncentral t distribution.
#pragma once

// The 95 % confidence interval of the noncentrality delta of Student's t, found by inverting the
// noncentral t distribution at the observed t = d / unit on df d.f., and returned multiplied by
// unit (so that for Hedges' g the bounds come out on the scale of d). NaN bounds where nothing is
// defined: d not finite, unit not positive, df not positive. Never throws.
struct NoncentralityBounds {
    double low;
    double high;
};
NoncentralityBounds noncentralityInterval(double d, double unit, double df) noexcept;
// The same at any level: the low bound leaves lowTail of the distribution below it, the high
// bound highTail above it (0.025 and 0.025 above); a tail of 0 makes its bound infinite, as for a
// one-sided interval.
NoncentralityBounds noncentralityInterval(double d, double unit, double df, double lowTail,
                                          double highTail) noexcept;

// P(T > c) for T noncentral t with noncentrality delta on df d.f.: the power of the one-sided
// t-test whose critical value is c. NaN as below. Never throws; well under a millisecond.
double noncentralTAbove(double c, double delta, double df) noexcept;

// P(|T| > c) for T noncentral t with noncentrality delta on df d.f.: the power of the two-sided
// t-test whose critical value is c. NaN where nothing is defined: c not positive, df not
// positive, an argument NaN. Never throws; well under a millisecond.
double noncentralTBeyond(double c, double delta, double df) noexcept;
