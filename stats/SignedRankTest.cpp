// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-rank test, exact or by the normal approximation, and its Hodges-Lehmann interval.
#include "stats/SignedRankTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Below this many values that differ from the test value (and without ties) the P is exact, as
// in R.
constexpr std::size_t kExactBelow = 50;

// V of the differences (zeros left out) and the sum of t^3 - t over the runs of t tied
// distances.
struct SignedRanks {
    double v = 0;
    double ties = 0;
    std::size_t n = 0; // differences other than zero
};
SignedRanks signedRanks(const std::vector<double>& differences, double shift)
{
    std::vector<double> d;
    d.reserve(differences.size());
    for (const double x : differences)
        if (x - shift != 0) d.push_back(x - shift);
    std::sort(d.begin(), d.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    SignedRanks r;
    r.n = d.size();
    for (std::size_t i = 0; i < d.size();) {
        std::size_t j = i, positive = 0;
        for (; j < d.size() && std::fabs(d[j]) == std::fabs(d[i]); ++j)
            positive += d[j] > 0;
        const double t = static_cast<double>(j - i);
        r.v += static_cast<double>(positive) * static_cast<double>(i + 1 + j) / 2;
        r.ties += t * t * t - t;
        i = j;
    }
    return r;
}

double spread(double n, double ties)
{
    return std::sqrt(n * (n + 1) * (2 * n + 1) / 24 - ties / 48);
}

// (V - n (n + 1) / 4 - continuity) / spread, corrected as R corrects for the alternative; 0
// where no difference is left.
double z(const SignedRanks& r, Alternative alternative)
{
    if (r.n == 0) return 0;
    const double n = static_cast<double>(r.n);
    const double centred = r.v - n * (n + 1) / 4;
    double continuity = centred > 0 ? 0.5 : centred < 0 ? -0.5 : 0;
    if (alternative == Alternative::FirstGreater) continuity = 0.5;
    if (alternative == Alternative::FirstLess) continuity = -0.5;
    return (centred - continuity) / spread(n, r.ties);
}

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
    return std::min(1.0, std::erfc(std::fabs(z) / std::numbers::sqrt2));
}

// counts[s]: how many of the 2^n subsets of the ranks 1 .. n sum to s. Below 2^50 each, so exact
// in doubles.
std::vector<double> vCounts(std::size_t n)
{
    std::vector<double> c(n * (n + 1) / 2 + 1, 0);
    c[0] = 1;
    std::size_t top = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        top += k;
        for (std::size_t s = top; s >= k; --s)
            c[s] += c[s - k];
    }
    return c;
}

// The sorted Walsh averages of the values.
std::vector<double> walshAverages(const std::vector<double>& x)
{
    std::vector<double> w;
    w.reserve(x.size() * (x.size() + 1) / 2);
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i; j < x.size(); ++j)
            w.push_back(std::midpoint(x[i], x[j]));
    std::sort(w.begin(), w.end());
    return w;
}

double median(const std::vector<double>& sorted)
{
    const std::size_t m = sorted.size();
    return m % 2 ? sorted[m / 2] : std::midpoint(sorted[m / 2 - 1], sorted[m / 2]);
}

} // namespace

SignedRankTest signedRankTest(std::span<const double> values, double testValue,
                              const DetailsChoices& choices) noexcept
{
    SignedRankTest r{kNaN, kNaN, false, 0, kNaN, {kNaN, kNaN}, choices.confidence};
    if (values.empty() || !std::isfinite(testValue)) return r;
    try {
        const Alternative alternative = choices.alternative;
        const bool twoSided = alternative == Alternative::TwoSided;
        const double alpha = choices.alpha();
        std::vector<double> x(values.begin(), values.end());
        std::vector<double> differences;
        for (const double v : x) {
            differences.push_back(v - testValue);
            if (!std::isfinite(differences.back())) return r;
        }
        std::sort(x.begin(), x.end());
        const std::vector<double> walsh = walshAverages(x);
        r.median = median(walsh) + 0.0; // -0 reads as 0

        const SignedRanks observed = signedRanks(differences, 0);
        r.v = observed.v;
        r.counted = observed.n;
        const double n = static_cast<double>(observed.n);
        if (observed.n == 0) { // every value is the test value: no test, no interval
            r.medianCI = {kNaN, kNaN};
            r.confidence = 0;
            return r;
        }
        r.exact = observed.n < kExactBelow && observed.ties == 0 && observed.n == values.size();
        if (r.exact) {
            const std::vector<double> counts = vCounts(observed.n);
            const double total = std::ldexp(1.0, static_cast<int>(observed.n));
            const double most = n * (n + 1) / 2;
            auto atOrBelow = [&](double v) {
                const auto k = static_cast<std::ptrdiff_t>(v);
                return std::accumulate(counts.begin(), counts.begin() + k + 1, 0.0) / total;
            };
            if (alternative == Alternative::FirstLess)
                r.p = atOrBelow(r.v);
            else if (alternative == Alternative::FirstGreater)
                r.p = atOrBelow(most - r.v);
            else
                r.p = std::min(1.0, 2 * atOrBelow(std::min(r.v, most - r.v)));
            // The lower point q of V (R's qsignrank with its allowance for rounding in the sum):
            // the q-th smallest and the q-th largest Walsh average.
            const double target = twoSided ? alpha / 2 : alpha;
            std::size_t q = 0;
            double below = counts[0] / total;
            while (below < target - 10 * std::numeric_limits<double>::epsilon())
                below += counts[++q] / total;
            q = std::max<std::size_t>(q, 1);
            const double achieved =
                (twoSided ? 2 : 1) *
                std::accumulate(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(q),
                                0.0) /
                total;
            if (achieved - alpha > alpha / 2) r.confidence = std::max(0.0, 1 - achieved);
            if (r.confidence == 0) {
                r.medianCI = {kNaN, kNaN};
                return r;
            }
            r.medianCI = {alternative == Alternative::FirstLess ? -kInf : walsh[q - 1],
                          alternative == Alternative::FirstGreater ? kInf
                                                                   : walsh[walsh.size() - q]};
            return r;
        }

        r.p = normalP(z(observed, alternative), alternative);
        // The interval, as R finds it: over the values that differ from the test value, the
        // shifts d at which the test of the values - d is not significant. The statistic falls
        // with d in steps at the Walsh averages, so each bound is the Walsh average at which it
        // passes through the normal point.
        std::vector<double> kept;
        for (const double v : x)
            if (v - testValue != 0) kept.push_back(v);
        const std::vector<double> steps = walshAverages(kept);
        std::vector<double> at; // the distinct steps
        for (const double s : steps)
            if (at.empty() || s != at.back()) at.push_back(s);
        auto statistic = [&](double d) { return z(signedRanks(kept, d), alternative); };
        const double atLowest = statistic(at.front()), atHighest = statistic(at.back());
        // Where the ends do not reach the point, R takes a lower level, doubling alpha.
        double level = alpha;
        for (int k = 0; k < 64 && level < 1; ++k) {
            const double zq = normalUpperPoint(twoSided ? level / 2 : level);
            const bool lowShort = alternative != Alternative::FirstLess && atLowest - zq < 0;
            const bool highShort = alternative != Alternative::FirstGreater && atHighest + zq > 0;
            if (!(lowShort || highShort)) break;
            level *= 2;
        }
        if (level != alpha) r.confidence = 1 - std::min(1.0, level);
        if (!(level < 1)) {
            r.medianCI = {kNaN, kNaN};
            r.confidence = 0;
            return r;
        }
        const double zq = normalUpperPoint(twoSided ? level / 2 : level);
        // The first step after which the statistic is below the point.
        auto root = [&](double point) {
            if (atLowest - point == 0) return at.front();
            std::size_t low = 0, high = at.size() - 1; // intervals low .. high - 1
            while (low < high) {
                const std::size_t middle = low + (high - low) / 2;
                if (statistic(std::midpoint(at[middle], at[middle + 1])) - point < 0)
                    high = middle;
                else
                    low = middle + 1;
            }
            return at[low];
        };
        r.medianCI = {alternative == Alternative::FirstLess ? -kInf : root(zq),
                      alternative == Alternative::FirstGreater ? kInf : root(-zq)};
    } catch (...) {
        r = {kNaN, kNaN, false, 0, kNaN, {kNaN, kNaN}, choices.confidence};
    }
    return r;
}
