// SPDX-License-Identifier: GPL-3.0-or-later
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

// P(|T| > c) for T noncentral t with noncentrality delta on df d.f.: the power of the two-sided
// t-test whose critical value is c. NaN where nothing is defined: c not positive, df not
// positive, an argument NaN. Never throws; well under a millisecond.
double noncentralTBeyond(double c, double delta, double df) noexcept;
