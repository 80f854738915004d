// SPDX-License-Identifier: GPL-3.0-or-later
// The one-way analysis of variance with its sums of squares, and means that keep equal values
// exact: shared by the comparison of groups, its Brown-Forsythe test and its Bayes factor.
#include "stats/OneWayAnova.h"

#include "stats/Distributions.h"

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

double fUpper(double f, double df1, double df2)
{
    if (std::isnan(f)) return kNaN;
    // An infinite F has no upper tail and returns 0 before Boost is asked.
    if (f == kInf) return 0;
    return quiet::guarded(
        [&] { return boost::math::cdf(boost::math::complement(quiet::FisherF(df1, df2), f)); });
}

// Two passes: the plain mean m, then the mean of the deviations from m added back. An empty span
// gives 0/0, NaN, and oneWay skips empty groups before calling this.
double meanOf(std::span<const double> v)
{
    double sum = 0;
    for (const double x : v)
        sum += x;
    const double n = static_cast<double>(v.size());
    const double m = sum / n;
    double rest = 0;
    for (const double x : v)
        rest += x - m;
    return m + rest / n;
}

// The same correction over all the values pooled, so each group weighs by its size and an empty
// group adds nothing.
double grandMean(const std::vector<std::vector<double>>& g)
{
    double n = 0, sum = 0;
    for (const auto& v : g) {
        n += static_cast<double>(v.size());
        for (const double x : v)
            sum += x;
    }
    const double m = sum / n;
    double rest = 0;
    for (const auto& v : g)
        for (const double x : v)
            rest += x - m;
    return m + rest / n;
}

FTest oneWay(const std::vector<std::vector<double>>& g, double* between, double* within)
{
    const std::size_t k = g.size();
    double n = 0;
    for (const auto& v : g)
        n += static_cast<double>(v.size());
    // Both sums use the corrected means, so groups holding one equal value give a between sum of
    // exactly 0.
    const double grand = grandMean(g);
    double ssb = 0, ssw = 0;
    for (const auto& v : g) {
        if (v.empty()) continue;
        const double m = meanOf(v);
        double s = 0;
        for (const double x : v)
            s += (x - m) * (x - m);
        ssw += s;
        ssb += static_cast<double>(v.size()) * (m - grand) * (m - grand);
    }
    if (between) *between = ssb;
    if (within) *within = ssw;
    // df1 and df2 come from k, which counts empty groups too. F and P stay NaN when returned
    // early, as for three groups of one value each, where df2 is 0.
    FTest r{kNaN, static_cast<double>(k) - 1, n - static_cast<double>(k), kNaN};
    // Written with negations, so a NaN df2 or within sum also returns NaN.
    if (!(r.df2 >= 1) || !(ssw > 0)) return r;
    r.f = (ssb / r.df1) / (ssw / r.df2);
    r.p = fUpper(r.f, r.df1, r.df2);
    return r;
}
