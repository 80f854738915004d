// SPDX-License-Identifier: GPL-3.0-or-later
// The paired and one-sample designs computed: one set of values against a test value, and the
// design's parts from the groups' details.
#include "stats/DesignDetails.h"

#include "stats/BayesFactor.h"
#include "stats/GroupStatistics.h"
#include "stats/NoncentralT.h"
#include "stats/NumberText.h"
#include "stats/TTest.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// NaN stands for every figure that cannot be computed; oneSampleDetails sets its results to it
// first, so a set that is not tested keeps NaN and the text prints "not defined".
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tails the noncentral interval leaves out for the alternative and the confidence.
std::pair<double, double> tails(const DetailsChoices& choices)
{
    const double alpha = choices.alpha();
    // The pair is (lower tail, upper tail) and becomes the low and high arguments of
    // noncentralityInterval. First greater puts all of alpha in the lower tail, which gives a
    // lower bound only, matching tInterval's interval with an infinite upper end. At 95 %
    // two-sided, each tail is 0.025.
    switch (choices.alternative) {
    case Alternative::FirstGreater:
        return {alpha, 0};
    case Alternative::FirstLess:
        return {0, alpha};
    case Alternative::TwoSided:
        break;
    }
    // Two-sided, and any alternative the switch does not list, splits alpha evenly between the
    // tails.
    return {alpha / 2, alpha / 2};
}

} // namespace

OneSampleDetails oneSampleDetails(double mean, double sd, std::int64_t n, double testValue,
                                  std::optional<std::span<const double>> values,
                                  const DetailsChoices& choices) noexcept
{
    OneSampleDetails d;
    const double dn = static_cast<double>(n);
    // SEM = SD / sqrt(n). An n of 0 makes this infinite or NaN, but tested() keeps such a summary
    // out of every t-based figure.
    d.summary = {mean, sd, sd / std::sqrt(dn), n};
    d.testValue = testValue;
    // df is a double so that the t functions can take it directly; n = 1 gives 0.
    d.df = dn - 1;
    d.difference = mean - testValue;
    d.se = d.summary.sem;
    // Only tested() sets these figures. for80 and for90 keep their default-constructed plans when
    // the set is not tested.
    d.t = d.p = d.effect = d.logBayesFactor = kNaN;
    d.differenceCI = d.effectCI = {kNaN, kNaN};
    // tested() needs n >= 2 and an SD above 0. The values-based tests further down run even when
    // it fails.
    if (d.tested()) {
        // The quotient where the difference itself overflows.
        d.t = std::isinf(d.difference) && std::isfinite(mean) && std::isfinite(testValue)
                  ? 2 * ((mean / 2 - testValue / 2) / d.se)
                  : d.difference / d.se;
        // The P is for the alternative chosen; it is not always two-sided.
        d.p = tTestP(d.t, d.df, choices.alternative);
        // Two-sided gives a finite interval. A one-sided alternative gives one infinite end.
        d.differenceCI = tInterval(d.difference, d.se, d.df, choices);
        // The halving again keeps Cohen's d finite when mean - test value overflows. For example,
        // mean 1e308 and test value -1e308 give an infinite difference, but 5e307 - (-5e307) =
        // 1e308 is finite; it is divided by the SD and then doubled.
        d.effect = std::isinf(d.difference) && std::isfinite(mean) && std::isfinite(testValue)
                       ? 2 * ((mean / 2 - testValue / 2) / sd)
                       : d.difference / sd;
        const auto [low, high] = tails(choices);
        const NoncentralityBounds b =
            noncentralityInterval(d.effect, 1 / std::sqrt(dn), d.df, low, high);
        d.effectCI = {b.low, b.high};
        d.logBayesFactor = jzsLogBayesFactorOneSample(d.t, n);
        // The sample sizes always use 0.05 and powers 0.8 and 0.9, whatever confidence and
        // alternative were chosen.
        d.for80 = sampleSizeOneSample(d.effect, 0.05, 0.8, false);
        d.for90 = sampleSizeOneSample(d.effect, 0.05, 0.9, false);
    }
    // Shapiro-Wilk and the signed-rank test need the raw values, so summary-only groups leave
    // fromValues empty.
    if (values)
        d.fromValues = OneSampleDetails::FromValues{shapiroWilk(*values),
                                                    signedRankTest(*values, testValue, choices)};
    return d;
}

// Design::Independent matches neither branch, so it returns with no parts and no refusal.
DesignDetails designDetails(Design design, const TestDetails& groups,
                            std::optional<GroupValues> values, double testValue,
                            const DetailsChoices& choices) noexcept
{
    DesignDetails d;
    d.design = design;
    d.choices = choices;
    d.testValue = testValue;
    // Any exception from the analyses (a vector that cannot grow, for instance) is caught below,
    // so the function stays noexcept.
    try {
        // One sample gives two parts, group 1 then group 2. Each part gets its own group's values
        // when values are given.
        if (design == Design::OneSample) {
            d.parts.push_back(
                oneSampleDetails(groups.group1.mean, groups.group1.sd, groups.group1.n, testValue,
                                 values ? std::optional(values->group1) : std::nullopt, choices));
            d.parts.push_back(
                oneSampleDetails(groups.group2.mean, groups.group2.sd, groups.group2.n, testValue,
                                 values ? std::optional(values->group2) : std::nullopt, choices));
        } else if (design == Design::Paired) {
            // Paired always tests the differences against 0, whatever test value was passed in.
            // The text then shows 0.
            d.testValue = 0;
            if (!values) {
                d.refusal = "Paired needs the values of both groups, not summary statistics.";
            } else if (values->group1.size() != values->group2.size()) {
                d.refusal = "Paired needs two groups of the same size (" +
                            NumberText::integer(static_cast<std::int64_t>(values->group1.size())) +
                            " and " +
                            NumberText::integer(static_cast<std::int64_t>(values->group2.size())) +
                            ").";
            } else {
                // The differences are first - second, pair by pair in position order.
                std::vector<double> differences;
                for (std::size_t i = 0; i < values->group1.size(); ++i)
                    differences.push_back(values->group1[i] - values->group2[i]);
                const auto n = static_cast<std::int64_t>(differences.size());
                // Mean and SD are recomputed from the differences; the groups' own summaries
                // cannot give the SD of the differences.
                const GroupStatistics s = groupStatistics(differences.data(), n);
                d.parts.push_back(oneSampleDetails(s.mean, s.sd, n, 0,
                                                   std::span<const double>(differences), choices));
            }
        }
    } catch (...) {
        // Parts pushed before the throw are dropped, so a refusal always comes with no parts; the
        // writers read the refusal before touching the parts.
        d.parts.clear();
        d.refusal = "The details could not be computed.";
    }
    return d;
}
