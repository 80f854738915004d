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
