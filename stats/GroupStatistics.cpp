// SPDX-License-Identifier: GPL-3.0-or-later
// A group's statistics computed on scaled values, so that the extremes of the doubles hold.
#include "stats/GroupStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The power of two that brings the largest magnitude near 1 (0 when there is none).
int scaleExponent(double largest)
{
    if (!(largest > 0) || !std::isfinite(largest)) return 0;
    return std::ilogb(largest) + 1;
}

// A sum carried as an unevaluated pair hi + lo (Knuth's two-sum), exact to about 106 bits.
struct Sum {
    double hi = 0, lo = 0;
    void add(double x)
    {
        const double s = hi + x;
        const double v = s - hi;
        lo += (hi - (s - v)) + (x - v);
        hi = s;
    }
    // (hi + lo) / n rounded once more, so that n equal values give exactly that value.
    double dividedBy(double n) const
    {
        const double q = hi / n;
        const double remainder = std::fma(-q, n, hi);
        return q + (remainder + lo) / n;
    }
};

} // namespace

GroupStatistics groupStatistics(const double* values, std::int64_t n) noexcept
{
    const double count = static_cast<double>(n);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (n <= 0) return {nan, nan, nan, count};

    double largest = 0;
    bool finite = true;
    for (std::int64_t i = 0; i < n; ++i) {
        finite = finite && std::isfinite(values[i]);
        largest = std::max(largest, std::fabs(values[i]));
    }
    if (!finite) {
        // Infinities and not-a-numbers take their ordinary course.
        double total = 0;
        for (std::int64_t i = 0; i < n; ++i)
            total += values[i];
        return {total / count, nan, nan, count};
    }

    // Everything below in units of 2^e, where every value is at most 1 in magnitude.
    const int e = scaleExponent(largest);
    Sum total;
    for (std::int64_t i = 0; i < n; ++i)
        total.add(std::ldexp(values[i], -e));
    const double mean = total.dividedBy(count);

    // Deviations are at most 2; they are scaled once more by their own largest power of two so
    // that small spreads do not underflow when squared.
    double largestDeviation = 0;
    for (std::int64_t i = 0; i < n; ++i)
        largestDeviation = std::max(largestDeviation, std::fabs(std::ldexp(values[i], -e) - mean));
    const int f = scaleExponent(largestDeviation);
    double squares = 0, residue = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double d = std::ldexp(std::ldexp(values[i], -e) - mean, -f);
        squares += d * d;
        residue += d;
    }
    const double variance = (squares - residue * residue / count) / (count - 1);
    const double sd = std::sqrt(variance);

    GroupStatistics s;
    s.mean = std::ldexp(mean, e);
    s.sd = std::ldexp(sd, e + f);
    s.sem = std::ldexp(std::sqrt(variance / count), e + f);
    s.n = count;
    return s;
}
