// SPDX-License-Identifier: GPL-3.0-or-later
// The exact power from the noncentral t distribution, and the smallest group size reaching it.
#include "stats/SampleSize.h"

#include "stats/NoncentralT.h"
#include "stats/TTest.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double normalUpperPoint(double p)
{
    // The upper-tail standard normal point z with P(Z > z) = p, taken from the inverse
    // complementary error function: p = 0.025 gives 1.96 and p = 0.2 gives 0.8416.
    return std::numbers::sqrt2 * boost::math::erfc_inv(2 * p, quiet::Policy());
}

} // namespace

double powerPerGroup(double effectSize, double alpha, std::int64_t perGroup) noexcept
{
    // Fewer than 2 per group would leave 2n − 2 ≤ 0 d.f.; NaN comes back for that, for an alpha
    // outside (0, 1) and for a NaN effect.
    if (!(alpha > 0 && alpha < 1) || perGroup < 2 || std::isnan(effectSize)) return kNaN;
    const double n = static_cast<double>(perGroup);
    const double df = 2 * n - 2;
    const double critical = tCritical(df, alpha);
    // The noncentrality; where it overflows the power is 1, as it should be.
    const double delta = std::fabs(effectSize) * std::sqrt(n / 2);
    return noncentralTBeyond(critical, delta, df);
}

namespace {

// The smallest n from 2 to kMostPerGroup that reaches the power, searched from the normal
// approximation's guess.
template <class Reaches> SampleSizePlan smallestReaching(Reaches reaches, double guess)
{
    // After these two checks n = 2 is known to fall short and kMostPerGroup to reach the power,
    // which is what the search below keeps for low and high.
    if (reaches(2)) return {SampleSizePlan::Kind::Found, 2};
    if (!reaches(kMostPerGroup)) return {SampleSizePlan::Kind::MoreThanMost, 0};

    // The power rises with n. From the normal approximation's n, steps that double find a
    // bracket low (short) .. high (reaches), which bisection narrows to neighbours.
    std::int64_t low = 2, high = kMostPerGroup;
    if (std::isfinite(guess) && guess > 2 && guess < static_cast<double>(kMostPerGroup)) {
        const auto start = static_cast<std::int64_t>(guess);
        // The step starts at about 1/64 of the guess and doubles each move: a guess of 130.3
        // starts at 130 with step 2.
        std::int64_t step = std::max<std::int64_t>(1, start / 64);
        if (reaches(start)) {
            high = start;
            // Walks down from a guess that reaches until a size falls short, which becomes low.
            while (high - step > low) {
                if (!reaches(high - step)) {
                    low = high - step;
                    break;
                }
                high -= step;
                step *= 2;
            }
        } else {
            low = start;
            // Walks up from a guess that falls short until a size reaches, which becomes high.
            while (low + step < high) {
                if (reaches(low + step)) {
                    high = low + step;
                    break;
                }
                low += step;
                step *= 2;
            }
        }
    }
    // Bisection keeps low short and high reaching, so with the power rising in n, high ends as the
    // smallest size that reaches.
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (reaches(middle) ? high : low) = middle;
    }
    return {SampleSizePlan::Kind::Found, high};
}

bool plannable(double effectSize, double alpha, double power)
{
    // A zero or infinite effect gives no finite guess, and a zero effect leaves the power near
    // alpha for every n, so neither is planned.
    return alpha > 0 && alpha < 1 && power > 0 && power < 1 && std::isfinite(effectSize) &&
           effectSize != 0;
}

} // namespace

SampleSizePlan sampleSizePerGroup(double effectSize, double alpha, double power) noexcept
{
    if (!plannable(effectSize, alpha, power)) return {};
    // The normal approximation's n = 2 (z_{α/2} + z_{1−power})² / d² + 1: for d = 0.5, α = 0.05
    // and power 0.8, z = 1.96 + 0.8416 = 2.80, giving 2 × 31.4 + 1 = 63.8.
    const double z = normalUpperPoint(alpha / 2) + normalUpperPoint(1 - power);
    return smallestReaching(
        [&](std::int64_t n) { return powerPerGroup(effectSize, alpha, n) >= power; },
        2 * std::pow(z / effectSize, 2) + 1);
}

double powerOneSample(double effectSize, double alpha, std::int64_t n, bool oneSided) noexcept
{
    if (!(alpha > 0 && alpha < 1) || n < 2 || std::isnan(effectSize)) return kNaN;
    const double dn = static_cast<double>(n);
    const double df = dn - 1;
    const double delta = std::fabs(effectSize) * std::sqrt(dn);
    // One-sided power uses the upper tail alone, with tCritical given 2 α, so the one-sided test
    // is held to the level α.
    if (oneSided) return noncentralTAbove(tCritical(df, 2 * alpha), delta, df);
    return noncentralTBeyond(tCritical(df, alpha), delta, df);
}

SampleSizePlan sampleSizeOneSample(double effectSize, double alpha, double power,
                                   bool oneSided) noexcept
{
    if (!plannable(effectSize, alpha, power)) return {};
    // A one-sided test uses z_α in place of z_{α/2}, and one group needs no factor 2: n = (z / d)²
    // + 1.
    const double z = normalUpperPoint(oneSided ? alpha : alpha / 2) + normalUpperPoint(1 - power);
    return smallestReaching(
        [&](std::int64_t n) { return powerOneSample(effectSize, alpha, n, oneSided) >= power; },
        std::pow(z / effectSize, 2) + 1);
}
