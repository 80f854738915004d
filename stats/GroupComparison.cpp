// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of several groups computed: the one-way and Welch's analyses of variance with
// the effect sizes, Brown-Forsythe, Shapiro-Wilk in each group, Kruskal-Wallis, the pairwise
// comparisons of Tukey, Games-Howell and Dunn, and the pairwise test the conclusion names.
#include "stats/GroupComparison.h"

#include "stats/Distributions.h"
#include "stats/PAdjust.h"
#include "stats/StudentizedRange.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/non_central_f.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Groups = std::span<const std::span<const double>>;

double median(std::vector<double> v)
{
    const std::size_t half = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half), v.end());
    if (v.size() % 2 == 1) return v[half];
    const double below =
        *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half));
    return std::midpoint(below, v[half]);
}

} // namespace

namespace {

// Mean ranks with ties averaged, and the tie term sum(t^3 - t).
struct Ranks {
    std::vector<double> sums;
    double ties = 0;
    double n = 0;
};

Ranks ranks(const std::vector<std::vector<double>>& g)
{
    std::vector<std::pair<double, std::size_t>> all;
    for (std::size_t i = 0; i < g.size(); ++i)
        for (const double x : g[i])
            all.emplace_back(x, i);
    std::sort(all.begin(), all.end());
    Ranks r;
    r.sums.assign(g.size(), 0);
    r.n = static_cast<double>(all.size());
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].first == all[i].first)
            ++j;
        const double rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
        const double t = static_cast<double>(j - i);
        r.ties += t * t * t - t;
        for (std::size_t m = i; m < j; ++m)
            r.sums[all[m].second] += rank;
        i = j;
    }
    return r;
}

} // namespace

Interval etaSquaredInterval(double f, double df1, double df2, double n) noexcept
{
    Interval r{kNaN, kNaN};
    if (!(f >= 0) || !(df1 > 0) || !(df2 > 0) || std::isinf(f)) return r;
    try {
        // The noncentrality with P(F' <= f) at the given level; P falls as it grows.
        auto lambdaFor = [&](double level) {
            auto cdfAt = [&](double lambda) {
                if (lambda <= 0) return boost::math::cdf(quiet::FisherF(df1, df2), f);
                return boost::math::cdf(
                    boost::math::non_central_f_distribution<double, quiet::Policy>(df1, df2,
                                                                                   lambda),
                    f);
            };
            if (cdfAt(0) <= level) return 0.0;
            double high = std::max(1.0, f * df1);
            while (cdfAt(high) > level && high < 1e12)
                high *= 2;
            std::uintmax_t iterations = 200;
            const auto root = boost::math::tools::toms748_solve(
                [&](double lambda) { return cdfAt(lambda) - level; }, 0.0, high,
                boost::math::tools::eps_tolerance<double>(48), iterations, quiet::Policy());
            return (root.first + root.second) / 2;
        };
        const double low = lambdaFor(0.975), high = lambdaFor(0.025);
        r = {low / (low + n), high / (high + n)};
    } catch (...) {
        r = {kNaN, kNaN};
    }
    return r;
}

GroupComparison compareGroups(Groups groups) noexcept
{
    GroupComparison c;
    const std::size_t k = groups.size();
    if (k < 2) return c;
    try {
        // Every statistic but the differences is unchanged by scale: all values are put on the
        // scale of the largest by a power of two, exact, so that no square overflows.
        double largest = 0;
        for (const auto& g : groups)
            for (const double x : g)
                largest = std::max(largest, std::fabs(x));
        int exponent = 0;
        if (largest > 0) std::frexp(largest, &exponent);
        std::vector<std::vector<double>> g;
        double n = 0;
        for (const auto& v : groups) {
            g.emplace_back();
            for (const double x : v)
                g.back().push_back(std::ldexp(x, -exponent));
            n += static_cast<double>(v.size());
        }
        c.values = static_cast<std::int64_t>(n);
        std::vector<double> mean(k, kNaN), var(k, kNaN), count(k);
        // Each group's variance also on its own scale (a power of two), which a group far
        // smaller than the largest keeps where its variance on the common scale underflows.
        std::vector<double> ownVar(k, kNaN);
        std::vector<int> ownExp(k, 0);
        for (std::size_t i = 0; i < k; ++i) {
            count[i] = static_cast<double>(g[i].size());
            c.counts.push_back(static_cast<std::int64_t>(g[i].size()));
            if (g[i].empty()) continue;
            const double m = meanOf(g[i]);
            mean[i] = m;
            // Equal values have no spread, whatever the rounding of their mean leaves.
            const bool equal =
                std::all_of(g[i].begin(), g[i].end(), [&](double x) { return x == g[i].front(); });
            if (g[i].size() > 1) {
                double s = 0;
                for (const double x : g[i])
                    s += (x - m) * (x - m);
                var[i] = equal ? 0 : s / (count[i] - 1);
                double top = 0;
                for (const double x : groups[i])
                    top = std::max(top, std::fabs(x));
                if (top > 0) std::frexp(top, &ownExp[i]);
                double own = 0;
                for (const double x : groups[i])
                    own += std::ldexp(x, -ownExp[i]);
                own /= count[i];
                double ss = 0;
                for (const double x : groups[i])
                    ss += (std::ldexp(x, -ownExp[i]) - own) * (std::ldexp(x, -ownExp[i]) - own);
                ownVar[i] = equal ? 0 : ss / (count[i] - 1);
            }
        }
        for (std::size_t i = 0; i < k; ++i) {
            c.means.push_back(std::ldexp(mean[i], exponent));
            c.sds.push_back(std::ldexp(std::sqrt(var[i]), exponent));
        }
        const bool anyEmpty = std::any_of(g.begin(), g.end(), [](auto& v) { return v.empty(); });

        // One-way ANOVA and its effect sizes.
        double ssb = kNaN, ssw = kNaN;
        c.anova = anyEmpty ? FTest{kNaN, kNaN, kNaN, kNaN} : oneWay(g, &ssb, &ssw);
        const double dfb = static_cast<double>(k) - 1, dfw = n - static_cast<double>(k);
        c.etaSquared = ssb + ssw > 0 ? ssb / (ssb + ssw) : kNaN;
        c.etaSquaredCI = etaSquaredInterval(c.anova.f, dfb, dfw, n);
        if (!std::isnan(c.anova.f)) {
            const double msw = ssw / dfw;
            c.omegaSquared = std::max(0.0, (ssb - dfb * msw) / (ssb + ssw + msw));
        } else {
            c.omegaSquared = kNaN;
        }

        // Welch's ANOVA.
        c.welch = {kNaN, dfb, kNaN, kNaN};
        const bool spreadEverywhere =
            std::all_of(var.begin(), var.end(), [](double v) { return v > 0; });
        if (spreadEverywhere) {
            // The weights n / variance relative to the smallest variance's, so that a variance
            // near the bottom of the doubles gives no infinite weight; F is divided by it last.
            const double least = *std::min_element(var.begin(), var.end());
            std::vector<double> w(k);
            double sw = 0, swm = 0;
            for (std::size_t i = 0; i < k; ++i) {
                w[i] = count[i] * (least / var[i]);
                sw += w[i];
            }
            for (std::size_t i = 0; i < k; ++i)
                swm += w[i] / sw * mean[i];
            double a = 0, lambda = 0;
            for (std::size_t i = 0; i < k; ++i) {
                a += w[i] * (mean[i] - swm) * (mean[i] - swm);
                lambda += (1 - w[i] / sw) * (1 - w[i] / sw) / (count[i] - 1);
            }
            const double kk = static_cast<double>(k);
            a = a / (kk - 1) / least;
            const double bb = 1 + 2 * (kk - 2) / (kk * kk - 1) * lambda;
            c.welch.f = a / bb;
            c.welch.df2 = (kk * kk - 1) / (3 * lambda);
            c.welch.p = fUpper(c.welch.f, c.welch.df1, c.welch.df2);
        }

        // Brown-Forsythe: the ANOVA of the distances from each group's median.
        if (!anyEmpty) {
            std::vector<std::vector<double>> z;
            for (const auto& v : g) {
                const double centre = median(v);
                z.emplace_back();
                for (const double x : v)
                    z.back().push_back(std::fabs(x - centre));
            }
            c.brownForsythe = oneWay(z);
        } else {
            c.brownForsythe = {kNaN, kNaN, kNaN, kNaN};
        }

        for (const auto& v : groups)
            c.normality.push_back(shapiroWilk(v));

        // Kruskal-Wallis, chi-squared with the correction for ties.
        const Ranks rk = ranks(g);
        c.kruskalDf = dfb;
        c.kruskalH = c.kruskalP = kNaN;
        const double tieFactor = 1 - rk.ties / (n * n * n - n);
        if (!anyEmpty && tieFactor > 0 && n > 1) {
            double s = 0;
            for (std::size_t i = 0; i < k; ++i)
                s += rk.sums[i] * rk.sums[i] / count[i];
            c.kruskalH = (12 / (n * (n + 1)) * s - 3 * (n + 1)) / tieFactor;
            c.kruskalH = std::max(0.0, c.kruskalH);
            c.kruskalP = quiet::guarded([&] {
                return boost::math::cdf(boost::math::complement(
                    boost::math::chi_squared_distribution<double, quiet::Policy>(dfb), c.kruskalH));
            });
        }

        c.logBayesFactor = anyEmpty ? kNaN : oneFactorLogBayesFactor(groups);

        // Pairwise comparisons.
        const StudentizedRange range(static_cast<int>(k));
        const double msw = ssw / dfw;
        const double tukeyQ = std::isnan(c.anova.f) ? kNaN : range.quantile(0.95, dfw);
        std::vector<double> dunnRaw;
        const double dunnScale = n * (n + 1) / 12 - rk.ties / (12 * (n - 1));
        for (std::size_t a = 0; a < k; ++a)
            for (std::size_t b = a + 1; b < k; ++b) {
                const double diff = mean[a] - mean[b];
                PairDifference t{a, b, std::ldexp(diff, exponent), {kNaN, kNaN}, kNaN};
                if (!std::isnan(c.anova.f)) {
                    const double se = std::sqrt(msw / 2 * (1 / count[a] + 1 / count[b]));
                    t.p = range.upper(std::fabs(diff) / se, dfw);
                    t.ci = {std::ldexp(diff - tukeyQ * se, exponent),
                            std::ldexp(diff + tukeyQ * se, exponent)};
                }
                c.tukey.push_back(t);

                PairDifference gh{a, b, t.difference, {kNaN, kNaN}, kNaN};
                if (ownVar[a] > 0 && ownVar[b] > 0) {
                    // On the scale of the pair's larger group, so that neither variance
                    // underflows because a third group is far larger.
                    const int e = std::max(ownExp[a], ownExp[b]);
                    const double va = std::ldexp(ownVar[a], 2 * (ownExp[a] - e)) / count[a];
                    const double vb = std::ldexp(ownVar[b], 2 * (ownExp[b] - e)) / count[b];
                    const double d = std::ldexp(diff, exponent - e);
                    const double se = std::sqrt(va + vb);
                    // Welch's d.f. from the shares of the variance, whose squares cannot
                    // underflow as the squares of tiny variances do.
                    const double sa = va / (va + vb), sb = vb / (va + vb);
                    const double df = 1 / (sa * sa / (count[a] - 1) + sb * sb / (count[b] - 1));
                    gh.p = range.upper(std::fabs(d) / se * std::numbers::sqrt2, df);
                    const double half = range.quantile(0.95, df) / std::numbers::sqrt2 * se;
                    gh.ci = {std::ldexp(d - half, e), std::ldexp(d + half, e)};
                }
                c.gamesHowell.push_back(gh);

                PairRankTest d{a, b, kNaN, kNaN};
                if (!g[a].empty() && !g[b].empty() && dunnScale > 0) {
                    d.z = (rk.sums[a] / count[a] - rk.sums[b] / count[b]) /
                          std::sqrt(dunnScale * (1 / count[a] + 1 / count[b]));
                    dunnRaw.push_back(std::erfc(std::fabs(d.z) / std::numbers::sqrt2));
                } else {
                    dunnRaw.push_back(kNaN);
                }
                c.dunn.push_back(d);
            }
        const std::vector<double> holm = holmAdjusted(dunnRaw);
        for (std::size_t i = 0; i < c.dunn.size(); ++i)
            c.dunn[i].p = holm[i];

        // The test the conclusion names: Welch's ANOVA and Games-Howell, as unequal variances
        // are the rule; the one-way ANOVA and Tukey only where Welch's is undefined (a group
        // without spread); the rank tests only where neither exists. Never chosen by a pre-test
        // such as Shapiro-Wilk: the two steps together keep neither test's error rate.
        if (!std::isnan(c.welch.f))
            c.chosen = GroupComparison::Pairwise::GamesHowell;
        else if (!std::isnan(c.anova.f))
            c.chosen = GroupComparison::Pairwise::Tukey;
        else if (!std::isnan(c.kruskalP))
            c.chosen = GroupComparison::Pairwise::Dunn;
    } catch (...) {
        c = GroupComparison{};
    }
    return c;
}

std::vector<double> chosenPairP(const GroupComparison& c)
{
    std::vector<double> p;
    switch (c.chosen) {
    case GroupComparison::Pairwise::GamesHowell:
        for (const auto& x : c.gamesHowell)
            p.push_back(x.p);
        break;
    case GroupComparison::Pairwise::Tukey:
        for (const auto& x : c.tukey)
            p.push_back(x.p);
        break;
    case GroupComparison::Pairwise::Dunn:
        for (const auto& x : c.dunn)
            p.push_back(x.p);
        break;
    case GroupComparison::Pairwise::None:
        break;
    }
    return p;
}
