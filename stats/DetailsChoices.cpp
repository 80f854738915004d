// SPDX-License-Identifier: GPL-3.0-or-later
// The P, the interval and the words that the alternative and confidence chosen give.
#include "stats/DetailsChoices.h"

#include "stats/NumberText.h"
#include "stats/TTest.h"

#include "stats/Distributions.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {
// NaN is returned when df is not positive or t is NaN.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// This constant is returned when the share is exactly 0.025, so the usual 95 % case skips
// erfc_inv.
const double kZ = 1.959963984540054; // upper 2.5 % point of the normal
} // namespace

double DetailsChoices::alpha() const noexcept
{
    // Rounding to six decimals removes binary error: 1 - 0.95 is 0.050000000000000044 in double,
    // which rounds to 0.05, so alpha / 2 matches 0.025 exactly in normalUpperPoint.
    return std::round((1 - confidence) * 1e6) / 1e6;
}

double tTestP(double t, double df, Alternative alternative) noexcept
{
    if (alternative == Alternative::TwoSided) return twoSidedP(t, df);
    // Written as !(df > 0), the test also catches a NaN df.
    if (!(df > 0) || std::isnan(t)) return kNaN;
    // The tail in the direction chosen: P(T >= t) for first greater, P(T <= t) for first less.
    const double towards = alternative == Alternative::FirstGreater ? t : -t;
    // An infinite t gives P = 0 or 1 directly, without calling the distribution.
    if (std::isinf(towards)) return towards > 0 ? 0 : 1;
    return quiet::guarded([&] {
        const quiet::StudentsT dist(df);
        // The complement is the upper tail P(T > towards). For first less, towards = -t, and by
        // symmetry P(T > -t) = P(T < t).
        return boost::math::cdf(boost::math::complement(dist, towards));
    });
}

Interval tInterval(double estimate, double se, double df, const DetailsChoices& choices) noexcept
{
    const double alpha = choices.alpha();
    if (choices.alternative == Alternative::TwoSided) {
        const double q = tCritical(df, alpha);
        return {estimate - q * se, estimate + q * se};
    }
    // tCritical gives the two-sided point, as the branch above shows, and the two-sided point at 2
    // alpha is the one-sided point at alpha. For example, a one-sided 95 % bound uses the
    // two-sided 90 % point.
    const double q = tCritical(df, 2 * alpha);
    if (std::isnan(q) || std::isnan(estimate) || std::isnan(se)) return {kNaN, kNaN};
    return choices.alternative == Alternative::FirstGreater ? Interval{estimate - q * se, kInf}
                                                            : Interval{-kInf, estimate + q * se};
}

double normalUpperPoint(double share) noexcept
{
    if (share == 0.025) return kZ;
    // The upper point of the normal is sqrt(2) times erfc_inv(2 share); for example, a share of
    // 0.05 gives about 1.645.
    return quiet::guarded(
        [&] { return std::numbers::sqrt2 * boost::math::erfc_inv(2 * share, quiet::Policy()); });
}

std::string sidedPName(Alternative alternative)
{
    switch (alternative) {
    case Alternative::FirstGreater:
        return "one-sided P (first greater)";
    case Alternative::FirstLess:
        return "one-sided P (first less)";
    case Alternative::TwoSided:
        break;
    }
    return "two-sided P";
}

std::string confidenceName(double confidence)
{
    // The percentage is written to four significant digits and followed by "% CI".
    return NumberText::significant(100 * confidence, 4) + "% CI";
}
