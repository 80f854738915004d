// SPDX-License-Identifier: GPL-3.0-or-later
// The Mann-Whitney test, exact or by the normal approximation, and the Hodges-Lehmann interval.
#include "stats/RankTest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Below this many values in each group (and without ties) the P is exact, as in R.
constexpr std::size_t kExactBelow = 50;

// U of the first group with the values of that group moved down by shift, and the sum of
// t^3 - t over the runs of t tied values in both groups together.
struct Ranks {
    double u = 0;
    double ties = 0;
};
Ranks ranks(std::span<const double> x, std::span<const double> y, double shift)
{
    std::vector<std::pair<double, bool>> all;
    all.reserve(x.size() + y.size());
    for (const double v : x)
        all.emplace_back(v - shift, true);
    for (const double v : y)
        all.emplace_back(v, false);
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Ranks r;
    double rankSum = 0;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i, first = 0;
        for (; j < all.size() && all[j].first == all[i].first; ++j)
            first += all[j].second;
        const double t = static_cast<double>(j - i);
        rankSum += static_cast<double>(first) * static_cast<double>(i + 1 + j) / 2;
        r.ties += t * t * t - t;
        i = j;
    }
    const double n1 = static_cast<double>(x.size());
    r.u = rankSum - n1 * (n1 + 1) / 2;
    return r;
}

// The spread of U under the null hypothesis, less for ties.
double spread(double n1, double n2, double ties)
{
    const double n = n1 + n2;
    return std::sqrt(n1 * n2 / 12 * ((n + 1) - ties / (n * (n - 1))));
}

// (U - n1 n2 / 2 - continuity) / spread, the continuity correction towards 0, or for a one-sided
// alternative towards the side it looks at (as R corrects).
double z(double u, double n1, double n2, double sd, Alternative alternative)
{
    const double centred = u - n1 * n2 / 2;
    double continuity = centred > 0 ? 0.5 : centred < 0 ? -0.5 : 0;
    if (alternative == Alternative::FirstGreater) continuity = 0.5;
    if (alternative == Alternative::FirstLess) continuity = -0.5;
    return (centred - continuity) / sd;
}

// The P of a normal deviate for the alternative.
double normalP(double z, Alternative alternative)
{
    switch (alternative) {
    case Alternative::FirstGreater:
        return std::erfc(z / std::numbers::sqrt2) / 2;
    case Alternative::FirstLess:
        return std::erfc(-z / std::numbers::sqrt2) / 2;
    case Alternative::TwoSided:
        break;
    }
    return std::erfc(std::fabs(z) / std::numbers::sqrt2);
}

// counts[u]: the number of orders of m and n distinct values in which U of the m is u, the
// coefficients of the Gaussian binomial [m + n choose m](q) = prod over i = 1 .. m of
// (1 - q^(n + i)) / (1 - q^i), built factor by factor in exact integers: every partial product
// is itself a Gaussian binomial, whose coefficients are at most C(98, 49) < 2^95 here.
__extension__ typedef __int128 Count;
std::vector<double> uCounts(std::size_t m, std::size_t n)
{
    if (m > n) std::swap(m, n); // the same distribution, fewer factors
    std::vector<Count> c(m * n + m + 1, 0);
    c[0] = 1;
    std::size_t degree = 0;
    for (std::size_t i = 1; i <= m; ++i) {
        const std::size_t up = n + i;
        for (std::size_t k = degree + up; k >= up; --k)
            c[k] -= c[k - up];
        for (std::size_t k = i; k <= degree + up; ++k) // exact division by 1 - q^i
            c[k] += c[k - i];
        degree += n;
    }
    return std::vector<double>(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(degree) + 1);
}

// Doubles in their order as unsigned integers, and back.
std::uint64_t orderKey(double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}
double fromOrderKey(std::uint64_t key)
{
    return std::bit_cast<double>(key >> 63 ? key & ~(std::uint64_t(1) << 63) : ~key);
}

// The k-th smallest (from 1) of the n1 n2 differences x_i - y_j of ascending x and y, found by
// bisection over the doubles with a count of the differences at or below a value, so that no
// list of all differences is made. For each x_i the differences fall as y_j rises, so those at
// or below v are the y_j from some index on, an index that only rises with i.
double kthDifference(const std::vector<double>& x, const std::vector<double>& y, std::uint64_t k)
{
    auto atOrBelow = [&](double v) {
        std::uint64_t count = 0;
        std::size_t j = 0;
        for (const double xi : x) {
            while (j < y.size() && xi - y[j] > v)
                ++j;
            count += y.size() - j;
        }
        return count;
    };
    std::uint64_t low = orderKey(x.front() - y.back()), high = orderKey(x.back() - y.front());
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (atOrBelow(fromOrderKey(middle)) >= k)
            high = middle;
        else
            low = middle + 1;
    }
    return fromOrderKey(low) + 0.0; // -0 reads as 0
}

bool allFinite(std::span<const double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

RankSumTest rankSumTest(std::span<const double> group1, std::span<const double> group2,
                        const DetailsChoices& choices) noexcept
{
    const Alternative alternative = choices.alternative;
    const bool twoSided = alternative == Alternative::TwoSided;
    const double alpha = choices.alpha();
    RankSumTest r{kNaN, kNaN, false, kNaN, {kNaN, kNaN}, choices.confidence, kNaN, {kNaN, kNaN}};
    if (group1.empty() || group2.empty() || !allFinite(group1) || !allFinite(group2)) return r;
    try {
        std::vector<double> x(group1.begin(), group1.end()), y(group2.begin(), group2.end());
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        const double n1 = static_cast<double>(x.size()), n2 = static_cast<double>(y.size());
        const std::uint64_t pairs = static_cast<std::uint64_t>(x.size()) * y.size();
        const Ranks observed = ranks(x, y, 0);
        r.u = observed.u;
        r.rankBiserial = 2 * r.u / (n1 * n2) - 1;
        const double se = 2 * spread(n1, n2, observed.ties) / (n1 * n2);
        if (std::fabs(r.rankBiserial) < 1 && se > 0) {
            // Two-sided at the confidence chosen, as an effect size's interval is read.
            const double z = std::atanh(r.rankBiserial), zq = normalUpperPoint(alpha / 2);
            r.rankBiserialCI = {std::tanh(z - zq * se), std::tanh(z + zq * se)};
        }

        const std::uint64_t middle = (pairs + 1) / 2;
        r.shift = pairs % 2 == 1
                      ? kthDifference(x, y, middle)
                      : std::midpoint(kthDifference(x, y, middle), kthDifference(x, y, middle + 1));

        r.exact = x.size() < kExactBelow && y.size() < kExactBelow && observed.ties == 0;
        if (r.exact) {
            const std::vector<double> counts = uCounts(x.size(), y.size());
            const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
            // P(U <= u) from below; the upper tail by symmetry. Two-sided: twice the smaller.
            auto atOrBelow = [&](double u) {
                const auto k = static_cast<std::ptrdiff_t>(u);
                return std::accumulate(counts.begin(), counts.begin() + k + 1, 0.0) / total;
            };
            if (alternative == Alternative::FirstLess)
                r.p = atOrBelow(r.u);
            else if (alternative == Alternative::FirstGreater)
                r.p = atOrBelow(n1 * n2 - r.u);
            else
                r.p = std::min(1.0, 2 * atOrBelow(std::min(r.u, n1 * n2 - r.u)));
            // The interval from the lower point q of U (alpha / 2 two-sided, alpha one-sided):
            // the q-th smallest and the q-th largest difference (R's qwilcox and its allowance
            // for rounding in the sum).
            const double target = twoSided ? alpha / 2 : alpha;
            std::uint64_t q = 0;
            double below = counts[0] / total;
            while (below < target - 10 * std::numeric_limits<double>::epsilon())
                below += counts[++q] / total;
            q = std::max<std::uint64_t>(q, 1);
            const double lowBound = kthDifference(x, y, q);
            const double highBound = kthDifference(x, y, pairs - q + 1);
            r.shiftCI = {alternative == Alternative::FirstLess ? -kInf : lowBound,
                         alternative == Alternative::FirstGreater ? kInf : highBound};
            const double achieved = (twoSided ? 2 : 1) *
                                    std::accumulate(counts.begin(), counts.begin() + q, 0.0) /
                                    total;
            if (achieved - alpha > alpha / 2) r.confidence = std::max(0.0, 1 - achieved);
            // One value in each group: the one difference is both bounds, with confidence 0.
            if (r.confidence == 0) r.shiftCI = {kNaN, kNaN};
            return r;
        }

        const double sd = spread(n1, n2, observed.ties);
        if (!(sd > 0)) { // every value the same: no test, and no interval (R stops there)
            r.p = kNaN;
            r.shiftCI = {kNaN, kNaN};
            return r;
        }
        r.p = normalP(z(r.u, n1, n2, sd, alternative), alternative);
        // The interval holds the shifts d at which the test of (group 1 - d) against group 2 is
        // not significant. Between two differences no value of one group ties one of the other,
        // so the spread has only the ties within the groups and U is the number of differences
        // above d: the bounds are differences, found from the counts at which z crosses -+1.96.
        const double tiesWithin = ranks(x, std::span<const double>(), 0).ties +
                                  ranks(y, std::span<const double>(), 0).ties;
        const double sdInside = spread(n1, n2, tiesWithin);
        const double half = n1 * n2 / 2;
        // The largest count of differences above d at which z(d) <= limit, as an index from 1 of
        // the difference where z falls through the limit, within 1 .. n1 n2.
        auto crossing = [&](double limit) -> std::uint64_t {
            const double most = limit > 0 ? std::floor(half + 0.5 + limit * sdInside)
                                          : std::floor(half - 0.5 + limit * sdInside);
            const double index = n1 * n2 - most;
            return static_cast<std::uint64_t>(std::clamp(index, 1.0, n1 * n2));
        };
        // R first looks at the two ends, where the values of the groups tie.
        const double lowest = x.front() - y.back(), highest = x.back() - y.front();
        auto zAt = [&](double d) {
            const Ranks shifted = ranks(x, y, d);
            return z(shifted.u, n1, n2, spread(n1, n2, shifted.ties), alternative);
        };
        const double zLowest = zAt(lowest), zHighest = zAt(highest);
        auto bound = [&](double limit) {
            if (zLowest - limit <= 0) return lowest;
            if (zHighest - limit >= 0) return highest;
            return kthDifference(x, y, crossing(limit));
        };
        const double zq = normalUpperPoint(twoSided ? alpha / 2 : alpha);
        r.shiftCI = {alternative == Alternative::FirstLess ? -kInf : bound(zq),
                     alternative == Alternative::FirstGreater ? kInf : bound(-zq)};
    } catch (...) {
        r = {kNaN, kNaN, false, kNaN, {kNaN, kNaN}, choices.confidence, kNaN, {kNaN, kNaN}};
    }
    return r;
}
