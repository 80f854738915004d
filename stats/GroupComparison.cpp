// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/GroupComparison.h"

#include "stats/Distributions.h"
#include "stats/HtmlText.h"
#include "stats/NumberText.h"
#include "stats/PAdjust.h"
#include "stats/StudentizedRange.h"
#include "stats/TestDetails.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/non_central_f.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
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
const double kInf = std::numeric_limits<double>::infinity();

using Groups = std::span<const std::span<const double>>;

double fUpper(double f, double df1, double df2)
{
    if (std::isnan(f)) return kNaN;
    if (f == kInf) return 0;
    return quiet::guarded(
        [&] { return boost::math::cdf(boost::math::complement(quiet::FisherF(df1, df2), f)); });
}

double median(std::vector<double> v)
{
    const std::size_t half = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half), v.end());
    if (v.size() % 2 == 1) return v[half];
    const double below =
        *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half));
    return std::midpoint(below, v[half]);
}

// One-way analysis of variance of groups already scaled so that no square overflows.
FTest oneWay(const std::vector<std::vector<double>>& g, double* between = nullptr,
             double* within = nullptr)
{
    const std::size_t k = g.size();
    double n = 0, sum = 0;
    for (const auto& v : g) {
        n += static_cast<double>(v.size());
        for (const double x : v)
            sum += x;
    }
    const double grand = sum / n;
    double ssb = 0, ssw = 0;
    for (const auto& v : g) {
        if (v.empty()) continue;
        double m = 0;
        for (const double x : v)
            m += x;
        m /= static_cast<double>(v.size());
        double s = 0;
        for (const double x : v)
            s += (x - m) * (x - m);
        ssw += s;
        ssb += static_cast<double>(v.size()) * (m - grand) * (m - grand);
    }
    if (between) *between = ssb;
    if (within) *within = ssw;
    FTest r{kNaN, static_cast<double>(k) - 1, n - static_cast<double>(k), kNaN};
    if (!(r.df2 >= 1) || !(ssw > 0)) return r;
    r.f = (ssb / r.df1) / (ssw / r.df2);
    r.p = fUpper(r.f, r.df1, r.df2);
    return r;
}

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

// Eigenvalues and eigenvectors of a symmetric matrix by Jacobi rotations (row-major n x n).
void symmetricEigen(std::vector<double>& a, std::size_t n, std::vector<double>& vectors)
{
    vectors.assign(n * n, 0);
    for (std::size_t i = 0; i < n; ++i)
        vectors[i * n + i] = 1;
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0, diagonal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            diagonal += a[i * n + i] * a[i * n + i];
            for (std::size_t j = i + 1; j < n; ++j)
                off += a[i * n + j] * a[i * n + j];
        }
        if (off <= 1e-32 * diagonal) break;
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (std::fabs(apq) < 1e-300) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
                const double t =
                    (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (std::size_t r = 0; r < n; ++r) {
                    const double arp = a[r * n + p], arq = a[r * n + q];
                    a[r * n + p] = c * arp - s * arq;
                    a[r * n + q] = s * arp + c * arq;
                }
                for (std::size_t r = 0; r < n; ++r) {
                    const double apr = a[p * n + r], aqr = a[q * n + r];
                    a[p * n + r] = c * apr - s * aqr;
                    a[q * n + r] = s * apr + c * aqr;
                }
                for (std::size_t r = 0; r < n; ++r) {
                    const double vrp = vectors[r * n + p], vrq = vectors[r * n + q];
                    vectors[r * n + p] = c * vrp - s * vrq;
                    vectors[r * n + q] = s * vrp + c * vrq;
                }
            }
    }
}

std::string number(double x, int digits = 4)
{
    return NumberText::significant(x, digits);
}

// Enough digits for the two bounds of an interval to read differently.
std::string interval(const Interval& i)
{
    int digits = 4;
    while (digits < 15 && i.low != i.high && number(i.low, digits) == number(i.high, digits))
        ++digits;
    return number(i.low, digits) + " to " + number(i.high, digits);
}

std::string dfText(double df)
{
    if (df == std::floor(df)) return number(df, 15);
    return number(df, 4);
}

std::string pairName(std::span<const ComparedGroup> groups, std::size_t a, std::size_t b)
{
    return groups[a].name + " - " + groups[b].name;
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

double oneFactorLogBayesFactor(Groups groups, double r) noexcept
{
    try {
        const std::size_t k = groups.size();
        if (k < 2) return kNaN;
        std::vector<double> counts;
        double n = 0;
        double largest = 0;
        for (const auto& g : groups) {
            if (g.empty()) return kNaN;
            counts.push_back(static_cast<double>(g.size()));
            n += static_cast<double>(g.size());
            for (const double x : g)
                largest = std::max(largest, std::fabs(x));
        }
        if (!(n > static_cast<double>(k)) || !std::isfinite(largest)) return kNaN;
        int exponent = 0;
        std::frexp(largest, &exponent);
        std::vector<std::vector<double>> g;
        for (const auto& v : groups) {
            g.emplace_back();
            for (const double x : v)
                g.back().push_back(std::ldexp(x, -exponent));
        }
        double ssb = 0, ssw = 0;
        oneWay(g, &ssb, &ssw);
        const double sst = ssb + ssw;
        if (!(sst > 0)) return kNaN;
        if (!(ssw > 0)) return kInf;
        // Orthonormal contrasts (normalised Helmert): the k effects sum to zero and share one
        // prior scale, whatever the basis.
        const std::size_t d = k - 1;
        std::vector<double> contrast(k * d, 0); // k x d
        for (std::size_t j = 0; j < d; ++j) {
            const double norm = std::sqrt(static_cast<double>((j + 1) * (j + 2)));
            for (std::size_t i = 0; i <= j; ++i)
                contrast[i * d + j] = 1 / norm;
            contrast[(j + 1) * d + j] = -static_cast<double>(j + 1) / norm;
        }
        // The centred design: X'X = C' (D - n n' / N) C, X'y = C' s with s_i = n_i (m_i - m).
        std::vector<double> means(k);
        double grand = 0;
        for (std::size_t i = 0; i < k; ++i) {
            double m = 0;
            for (const double x : g[i])
                m += x;
            grand += m;
            means[i] = m / counts[i];
        }
        grand /= n;
        std::vector<double> b(k * k);
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j)
                b[i * k + j] = (i == j ? counts[i] : 0) - counts[i] * counts[j] / n;
        std::vector<double> xtx(d * d, 0), cb(d * k, 0);
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t j = 0; j < k; ++j) {
                double s = 0;
                for (std::size_t i = 0; i < k; ++i)
                    s += contrast[i * d + p] * b[i * k + j];
                cb[p * k + j] = s;
            }
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t q = 0; q < d; ++q) {
                double s = 0;
                for (std::size_t j = 0; j < k; ++j)
                    s += cb[p * k + j] * contrast[j * d + q];
                xtx[p * d + q] = s;
            }
        std::vector<double> xty(d, 0);
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t i = 0; i < k; ++i)
                xty[p] += contrast[i * d + p] * counts[i] * (means[i] - grand);
        std::vector<double> vectors;
        symmetricEigen(xtx, d, vectors);
        // Along each eigenvector: lambda_i and e_i = (v_i' X'y)^2 / lambda_i / SST, the share of
        // the sum of squares between the groups; their sum is SSB / SST.
        std::vector<double> lambda(d), share(d);
        for (std::size_t i = 0; i < d; ++i) {
            lambda[i] = xtx[i * d + i];
            double c = 0;
            for (std::size_t p = 0; p < d; ++p)
                c += vectors[p * d + i] * xty[p];
            share[i] = lambda[i] > 0 ? c * c / lambda[i] / sst : 0;
        }
        const double withinShare = ssw / sst;
        const double half = (n - 1) / 2;
        const double logR = std::log(r);
        // log of the integrand over x = log g:
        //   -1/2 sum log(1 + g lambda_i) - (N - 1)/2 log(w + sum e_i / (1 + g lambda_i))
        //   + log of the inverse gamma(1/2, r^2/2) density of g, times g.
        auto logf = [&](double x) {
            const double gg = std::exp(x);
            double logDet = 0, rest = withinShare;
            for (std::size_t i = 0; i < d; ++i) {
                logDet += std::log1p(gg * lambda[i]);
                rest += share[i] / (1 + gg * lambda[i]);
            }
            const double prior =
                logR - 0.5 * std::log(2 * std::numbers::pi) - x / 2 - r * r * std::exp(-x) / 2;
            return -logDet / 2 - half * std::log(rest) + prior;
        };
        // Peak: on a grid over the range where the prior and the likelihood live, then
        // Gauss-Kronrod on pieces around it.
        double smallest = kInf;
        for (const double l : lambda)
            if (l > 0) smallest = std::min(smallest, l);
        const double low = 2 * logR - 8;
        const double high =
            std::max(0.0, -std::log(smallest)) + std::max(0.0, -std::log(withinShare)) + 60;
        const double step = 0.1;
        const int steps = static_cast<int>(std::ceil((high - low) / step));
        std::vector<double> at(static_cast<std::size_t>(steps) + 1);
        for (int i = 0; i <= steps; ++i)
            at[static_cast<std::size_t>(i)] = logf(low + step * i);
        const double top = *std::max_element(at.begin(), at.end());
        using Kronrod = boost::math::quadrature::gauss_kronrod<double, 21, quiet::Policy>;
        double sum = 0;
        for (int i = 0; i < steps; ++i) {
            const auto a = static_cast<std::size_t>(i);
            if (std::max(at[a], at[a + 1]) < top - 50) continue;
            sum += Kronrod::integrate([&](double x) { return std::exp(logf(x) - top); },
                                      low + step * i, low + step * (i + 1), 6, 1e-13);
        }
        return top + std::log(sum);
    } catch (...) {
        return kNaN;
    }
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
        for (std::size_t i = 0; i < k; ++i) {
            count[i] = static_cast<double>(g[i].size());
            c.counts.push_back(static_cast<std::int64_t>(g[i].size()));
            if (g[i].empty()) continue;
            double m = 0;
            for (const double x : g[i])
                m += x;
            m /= count[i];
            mean[i] = m;
            // Equal values have no spread, whatever the rounding of their mean leaves.
            const bool equal =
                std::all_of(g[i].begin(), g[i].end(), [&](double x) { return x == g[i].front(); });
            if (g[i].size() > 1) {
                double s = 0;
                for (const double x : g[i])
                    s += (x - m) * (x - m);
                var[i] = equal ? 0 : s / (count[i] - 1);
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
            std::vector<double> w(k);
            double sw = 0, swm = 0;
            for (std::size_t i = 0; i < k; ++i) {
                w[i] = count[i] / var[i];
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
            a /= kk - 1;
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
                if (var[a] > 0 && var[b] > 0) {
                    const double va = var[a] / count[a], vb = var[b] / count[b];
                    const double se = std::sqrt(va + vb);
                    const double df = (va + vb) * (va + vb) /
                                      (va * va / (count[a] - 1) + vb * vb / (count[b] - 1));
                    gh.p = range.upper(std::fabs(diff) / se * std::numbers::sqrt2, df);
                    const double half = range.quantile(0.95, df) / std::numbers::sqrt2 * se;
                    gh.ci = {std::ldexp(diff - half, exponent), std::ldexp(diff + half, exponent)};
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

std::vector<std::string> compactLetters(std::size_t groups, std::span<const double> pairP,
                                        double alpha)
{
    // Insert and absorb (Piepho 2004): start with one letter shared by all; for each pair that
    // differs, split every letter holding both; drop letters contained in another.
    std::vector<std::vector<bool>> columns{std::vector<bool>(groups, true)};
    std::size_t index = 0;
    for (std::size_t a = 0; a < groups; ++a)
        for (std::size_t b = a + 1; b < groups; ++b, ++index) {
            if (index >= pairP.size() || !(pairP[index] < alpha)) continue;
            std::vector<std::vector<bool>> next;
            for (auto& col : columns) {
                if (col[a] && col[b]) {
                    auto withoutA = col, withoutB = col;
                    withoutA[a] = false;
                    withoutB[b] = false;
                    next.push_back(std::move(withoutA));
                    next.push_back(std::move(withoutB));
                } else {
                    next.push_back(col);
                }
            }
            // absorb
            std::vector<std::vector<bool>> kept;
            for (std::size_t i = 0; i < next.size(); ++i) {
                bool contained = false;
                for (std::size_t j = 0; j < next.size() && !contained; ++j) {
                    if (i == j) continue;
                    bool subset = true;
                    for (std::size_t m = 0; m < groups && subset; ++m)
                        if (next[i][m] && !next[j][m]) subset = false;
                    // equal columns: keep the first only
                    if (subset && (next[i] != next[j] || j < i)) contained = true;
                }
                if (!contained) kept.push_back(next[i]);
            }
            columns = std::move(kept);
        }
    // Letters in the order of the groups that carry them: the first group, then the next.
    std::sort(columns.begin(), columns.end(), [](const auto& x, const auto& y) {
        for (std::size_t m = 0; m < x.size(); ++m)
            if (x[m] != y[m]) return static_cast<bool>(x[m]);
        return false;
    });
    auto letter = [](std::size_t i) {
        const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string s(1, alphabet[i % alphabet.size()]);
        if (i >= alphabet.size()) s += std::to_string(i / alphabet.size());
        return s;
    };
    std::vector<std::string> out(groups);
    for (std::size_t li = 0; li < columns.size(); ++li)
        for (std::size_t m = 0; m < groups; ++m)
            if (columns[li][m]) out[m] += letter(li);
    return out;
}

namespace {

std::string fLine(const std::string& label, const FTest& f, const std::string& why)
{
    if (std::isnan(f.f)) return label + ": undefined (" + why + ")";
    return label + ": F = " + number(f.f) + ", d.f. " + dfText(f.df1) + " and " + dfText(f.df2) +
           ", " + pValueText(f.p);
}

// A group whose standard deviation came out 0: its values are all equal, or they differ by far
// less than the largest value of all the groups can be computed beside.
std::string noSpreadReason(const ComparedGroup& g)
{
    const bool equal =
        std::all_of(g.values.begin(), g.values.end(), [&](double x) { return x == g.values[0]; });
    return equal ? "all values of " + g.name + " are equal"
                 : "the spread of " + g.name + " is too small beside the other values to compute";
}

// Why a test that needs spread in every group has none: the first group of one value or with
// every value equal, named.
std::string spreadReason(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (c.counts[i] == 0) return groups[i].name + " has no values";
        if (c.counts[i] == 1) return groups[i].name + " has only one value";
        if (!(c.sds[i] > 0)) return noSpreadReason(groups[i]);
    }
    return "no spread";
}

// The first group without values, named; empty when every group has some.
std::string emptyReason(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (c.counts[i] == 0) return groups[i].name + " has no values";
    return {};
}

std::string withinReason(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (c.counts[i] == 0) return groups[i].name + " has no values";
    if (c.values <= static_cast<std::int64_t>(groups.size()))
        return "every group has only one value";
    for (const ComparedGroup& g : groups)
        if (std::any_of(g.values.begin(), g.values.end(),
                        [&](double x) { return x != g.values[0]; }))
            return "the spread within the groups is too small beside the other values to compute";
    return "the values do not vary within the groups";
}

std::string normalityText(const ShapiroWilk& s)
{
    switch (s.status) {
    case ShapiroWilk::Status::Done:
        return "W = " + number(s.w) + ", " + pValueText(s.p);
    case ShapiroWilk::Status::AllEqual:
        return "all values equal";
    case ShapiroWilk::Status::NotFinite:
        return "a value is not a finite number";
    case ShapiroWilk::Status::WrongCount:
        break;
    }
    return "fewer than 3 values";
}

// The pair's difference and a comma, or nothing where a group has no values to give one.
std::string differenceText(double difference)
{
    return std::isnan(difference) ? std::string() : "difference " + number(difference) + ", ";
}

std::string bayesText(double logBf)
{
    if (std::isnan(logBf)) return "undefined";
    return NumberText::significantFromLog(logBf, 4);
}

std::string conclusion(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    using P = GroupComparison::Pairwise;
    if (c.chosen == P::None)
        return "no test is possible: the values do not vary, or a group has no values.";
    std::string omnibus, pairwise;
    double p = kNaN;
    std::vector<std::string> differing;
    auto collect = [&](auto& list) {
        for (const auto& x : list)
            if (x.p < 0.05)
                differing.push_back(pairName(groups, x.first, x.second) + " (adjusted " +
                                    pValueText(x.p) + ")");
    };
    switch (c.chosen) {
    case P::GamesHowell:
        omnibus = "Welch's ANOVA";
        p = c.welch.p;
        pairwise = "Games-Howell";
        collect(c.gamesHowell);
        break;
    case P::Tukey:
        omnibus = "one-way ANOVA";
        p = c.anova.p;
        pairwise = "Tukey HSD";
        collect(c.tukey);
        break;
    case P::Dunn:
        omnibus = "Kruskal-Wallis";
        p = c.kruskalP;
        pairwise = "Dunn";
        collect(c.dunn);
        break;
    case P::None:
        break;
    }
    std::string s =
        p < 0.05 ? "the groups differ at the 5 % level by " + omnibus + " (" + pValueText(p) + ")"
                 : "no difference among the groups at the 5 % level by " + omnibus + " (" +
                       pValueText(p) + ")";
    if (differing.empty()) {
        s += "; " + pairwise + " finds no pair that differs.";
    } else {
        s += "; " + pairwise + " finds ";
        for (std::size_t i = 0; i < differing.size(); ++i)
            s += (i ? ", " : "") + differing[i];
        s += differing.size() == 1 ? " differs." : " differ.";
    }
    // Beside the test named, whether the rank test comes to the same verdict on the groups.
    if (c.chosen != P::Dunn && !std::isnan(c.kruskalP)) {
        const bool rankDiffers = c.kruskalP < 0.05;
        s += " Kruskal-Wallis ";
        if (rankDiffers == (p < 0.05))
            s += "agrees (" + pValueText(c.kruskalP) + ").";
        else
            s += std::string("does not agree, as it finds ") +
                 (rankDiffers ? "a difference" : "no difference") + " (" + pValueText(c.kruskalP) +
                 ").";
    }
    if (c.chosen == P::Tukey)
        s +=
            " Welch's ANOVA and Games-Howell are undefined here (" + spreadReason(c, groups) + ").";
    if (c.chosen == P::Dunn)
        s += " The analyses of variance are undefined here (" + withinReason(c, groups) + ").";
    return s;
}

} // namespace

std::string comparisonText(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    if (groups.size() < 2 || c.counts.size() != groups.size())
        return "Check two or more groups to compare them.";
    std::string t = "Groups: " + NumberText::integer(static_cast<std::int64_t>(groups.size())) +
                    ", values: " + NumberText::integer(c.values) + "\n";
    const std::string within = withinReason(c, groups);
    t += fLine("One-way ANOVA", c.anova, within) + "\n";
    if (std::isnan(c.anova.f))
        t += "Effect size eta squared: undefined (" + within + ")\n";
    else
        t += "Effect size eta squared = " + number(c.etaSquared) + ", 95% CI " +
             (std::isnan(c.etaSquaredCI.low) || std::isnan(c.etaSquaredCI.high)
                  ? std::string("undefined (F is too large to invert)")
                  : interval(c.etaSquaredCI)) +
             "; omega squared = " + number(c.omegaSquared) + "\n";
    t += fLine("Welch's ANOVA", c.welch, spreadReason(c, groups)) + "\n";
    const std::string empty = emptyReason(c, groups);
    t += fLine("Equal variances (Brown-Forsythe)", c.brownForsythe,
               empty.empty() ? "the distances from the medians do not vary within the groups"
                             : empty) +
         "\n";
    t += "Normality (Shapiro-Wilk): ";
    for (std::size_t i = 0; i < groups.size(); ++i)
        t += (i ? "; " : "") + groups[i].name + " " + normalityText(c.normality[i]);
    t += "\n";
    const std::string rankWhy = empty.empty() ? "all values are equal" : empty;
    if (std::isnan(c.kruskalH))
        t += "Kruskal-Wallis: undefined (" + rankWhy + ")\n";
    else
        t += "Kruskal-Wallis H = " + number(c.kruskalH) + ", d.f. " + dfText(c.kruskalDf) + ", " +
             pValueText(c.kruskalP) + " (chi-squared approximation, ties corrected)\n";
    if (std::isnan(c.logBayesFactor))
        t += "Bayes factor BF10: undefined (" + within + ")\n";
    else
        t += "Bayes factor BF10 = " + bayesText(c.logBayesFactor) +
             " (JZS prior on the effects, r = 0.5)\n";
    auto differences = [&](const std::string& title, const std::vector<PairDifference>& list,
                           const std::string& why) {
        t += title + ":\n";
        for (const auto& x : list) {
            t += "  " + pairName(groups, x.first, x.second) + ": " + differenceText(x.difference);
            if (std::isnan(x.p))
                t += why + "\n";
            else
                t += "CI " + interval(x.ci) + ", adjusted " + pValueText(x.p) + "\n";
        }
    };
    differences("Tukey HSD, 95% simultaneous CI", c.tukey, "undefined (" + within + ")");
    t += "Games-Howell (unequal variances), 95% simultaneous CI:\n";
    for (const auto& x : c.gamesHowell) {
        t += "  " + pairName(groups, x.first, x.second) + ": " + differenceText(x.difference);
        if (std::isnan(x.p)) {
            std::string why;
            for (const std::size_t i : {x.first, x.second}) {
                if (c.counts[i] < 2)
                    why = groups[i].name +
                          (c.counts[i] == 0 ? " has no values" : " has only one value");
                else if (!(c.sds[i] > 0))
                    why = noSpreadReason(groups[i]);
                if (!why.empty()) break;
            }
            t += "undefined (" + why + ")\n";
        } else {
            t += "CI " + interval(x.ci) + ", adjusted " + pValueText(x.p) + "\n";
        }
    }
    t += "Dunn (ranks, Holm-adjusted):\n";
    for (const auto& x : c.dunn) {
        t += "  " + pairName(groups, x.first, x.second) + ": ";
        if (std::isnan(x.z))
            t += "undefined (" + rankWhy + ")\n";
        else
            t += "z = " + number(x.z) + ", adjusted " + pValueText(x.p) + "\n";
    }
    t += "Conclusion: " + conclusion(c, groups);
    return t;
}

std::string comparisonHtml(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    std::string h = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
    auto row = [&](std::initializer_list<std::string> cells) {
        h += "<tr>";
        for (const auto& x : cells)
            h += "<td>" + htmlEscaped(x) + "</td>";
        h += "</tr>\n";
    };
    auto head = [&](std::initializer_list<std::string> cells) {
        h += "<tr>";
        for (const auto& x : cells)
            h += "<th>" + htmlEscaped(x) + "</th>";
        h += "</tr>\n";
    };
    if (groups.size() < 2 || c.counts.size() != groups.size()) return h + "</table>\n";
    auto pOnly = [](double p) {
        const std::string s = pValueText(p);
        return s.rfind("P = ", 0) == 0 ? s.substr(4) : s.substr(2);
    };
    head({"Group", "n", "Mean", "SD", "Shapiro-Wilk W", "P"});
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& s = c.normality[i];
        const bool done = s.status == ShapiroWilk::Status::Done;
        const bool any = c.counts[i] > 0;
        row({groups[i].name, NumberText::integer(c.counts[i]), any ? number(c.means[i]) : "",
             c.counts[i] > 1 ? number(c.sds[i]) : "", done ? number(s.w) : "",
             done ? pOnly(s.p) : ""});
    }
    head({"Test", "Statistic", "d.f. 1", "d.f. 2", "P"});
    auto fRow = [&](const std::string& name, const FTest& f) {
        if (!std::isnan(f.f))
            row({name, "F = " + number(f.f), dfText(f.df1), dfText(f.df2), pOnly(f.p)});
    };
    fRow("One-way ANOVA", c.anova);
    fRow("Welch's ANOVA", c.welch);
    fRow("Brown-Forsythe", c.brownForsythe);
    if (!std::isnan(c.kruskalH))
        row({"Kruskal-Wallis", "H = " + number(c.kruskalH), dfText(c.kruskalDf), "",
             pOnly(c.kruskalP)});
    head({"Estimate", "Value", "95% CI low", "95% CI high"});
    if (!std::isnan(c.anova.f)) {
        const bool ci = !std::isnan(c.etaSquaredCI.low) && !std::isnan(c.etaSquaredCI.high);
        row({"Eta squared", number(c.etaSquared), ci ? number(c.etaSquaredCI.low) : "",
             ci ? number(c.etaSquaredCI.high) : ""});
        row({"Omega squared", number(c.omegaSquared), "", ""});
    }
    if (!std::isnan(c.logBayesFactor))
        row({"Bayes factor BF10 (r = 0.5)", bayesText(c.logBayesFactor), "", ""});
    auto pairs = [&](const std::string& title, const std::vector<PairDifference>& list) {
        head({title, "Difference", "CI low", "CI high", "Adjusted P"});
        for (const auto& x : list)
            if (!std::isnan(x.p))
                row({pairName(groups, x.first, x.second), number(x.difference), number(x.ci.low),
                     number(x.ci.high), pOnly(x.p)});
    };
    pairs("Tukey HSD", c.tukey);
    pairs("Games-Howell", c.gamesHowell);
    head({"Dunn (Holm)", "z", "Adjusted P"});
    for (const auto& x : c.dunn)
        if (!std::isnan(x.z)) row({pairName(groups, x.first, x.second), number(x.z), pOnly(x.p)});
    return h + "</table>\n";
}
