// SPDX-License-Identifier: GPL-3.0-or-later
// The details of two independent groups: computed from their summaries and values, and written
// as text and as an HTML table.
#include "stats/TestDetails.h"

#include "stats/BayesFactor.h"
#include "stats/DetailsText.h"
#include "stats/NoncentralT.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace DetailsText;

namespace {

// Every undefined result here takes this value: Hedges' J at 1 d.f. or fewer, g without a spread,
// and the Bayes factor when no test is possible.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// a / b where a - b may overflow although the quotient does not.
double differenceOver(double a, double b, double divisor)
{
    const double difference = a - b;
    // Finite values of opposite sign can differ by more than the largest double, as in 1.5e308 -
    // (-1.5e308). Halving both first keeps the difference finite at 1.5e308, and doubling after
    // the division restores the scale.
    if (std::isinf(difference) && std::isfinite(a) && std::isfinite(b))
        return 2 * ((a / 2 - b / 2) / divisor);
    return difference / divisor;
}

GroupSummary summary(double mean, double sd, std::int64_t n)
{
    // The SEM is sd / sqrt(n), so n = 25 and SD 5 give 1. An n of 0 divides by zero, which gives
    // an infinite SEM, or NaN when the SD is 0 too.
    return {mean, sd, sd / std::sqrt(static_cast<double>(n)), n};
}

// F as the other numbers, and where it overflows a double, from its logarithm ("7.958e+501").
std::string fText(const TTestOutcome& v)
{
    // Only an F that overflowed while its logarithm stayed finite takes the path below; a finite
    // F, or a logF that is itself infinite or NaN, is written as is.
    if (!std::isinf(v.F) || !std::isfinite(v.logF)) return number(v.F);
    const double decimal = v.logF / std::numbers::ln10;
    // The decimal logarithm is split into an integer exponent and a fraction. For a decimal log of
    // 501.9, the exponent is 501 and the mantissa is 10^0.9, about 7.943, giving "7.943e+501".
    auto exponent = static_cast<std::int64_t>(std::floor(decimal));
    std::string mantissa = number(std::pow(10.0, decimal - static_cast<double>(exponent)));
    // Rounding can turn a mantissa just below 10 into "10". It is carried into the exponent, so
    // the text reads "1e+502" rather than "10e+501".
    if (mantissa == "10") {
        mantissa = "1";
        ++exponent;
    }
    return mantissa + "e+" + NumberText::integer(exponent);
}

} // namespace

std::string pValueText(double p)
{
    // NaN is tested first, as every comparison with NaN is false and it would otherwise fall
    // through to the digit loop.
    if (std::isnan(p)) return "P undefined";
    if (p < 0.0001) return "P < 0.0001";
    // A P just off a significance level does not read as the level itself, so that the text
    // always falls on the same side of the level as the class shown with the t-test.
    int digits = 4;
    // For example, a P of 0.0500004 whose 4-digit text reads "0.05" gets more digits until its
    // text differs from "0.05". A P equal to a level keeps 4 digits, and the cap of 15 digits ends
    // the loop for a P even closer to a level.
    while (digits < 15 && p != 0.05 && p != 0.01 && p != 0.001 &&
           (number(p, digits) == "0.05" || number(p, digits) == "0.01" ||
            number(p, digits) == "0.001"))
        ++digits;
    return "P = " + number(p, digits);
}

// Dropping only the leading "P" serves all three forms pValueText returns, so "P undefined" and "P
// < 0.0001" take the sided name as well.
std::string sidedPValueText(double p, Alternative alternative)
{
    // "P = 0.01" becomes "two-sided P = 0.01".
    return sidedPName(alternative) + pValueText(p).substr(1);
}

std::string significanceStars(double p)
{
    // A NaN P gets no mark at all rather than "ns". The bounds are inclusive, so exactly 0.01 gets
    // "**" and exactly 0.0001 gets "****", though its text reads "P = 0.0001".
    if (std::isnan(p)) return {};
    if (p <= 0.0001) return "****";
    if (p <= 0.001) return "***";
    if (p <= 0.01) return "**";
    if (p <= 0.05) return "*";
    return "ns";
}

double meanCIHalfWidth(const GroupSummary& group) noexcept
{
    // The level is fixed at 5% whatever confidence was chosen. For example, n = 10 and SEM 1 give
    // t on 9 d.f. times 1, about 2.262. With n below 2 the d.f. are 0 or less, where tCritical
    // gives NaN.
    return tCritical(static_cast<double>(group.n) - 1, 0.05) * group.sem;
}

double hedgesCorrection(double df) noexcept
{
    // The negated test also sends a NaN d.f. to NaN. At df = 1 the gamma argument (df - 1) / 2
    // would be 0.
    if (!(df > 1)) return kNaN;
    // The gamma ratio directly: through logarithms of the gammas, J lost half its digits at 1e9
    // d.f.
    return quiet::guarded([&] {
        // tgamma_delta_ratio(a, 0.5) is Gamma(a) / Gamma(a + 0.5), so this is J = Gamma(df/2) /
        // (sqrt(df/2) * Gamma((df-1)/2)). At 10 d.f. that is 24 / (2.236 * 11.632), about 0.9227.
        return 1 / (std::sqrt(df / 2) *
                    boost::math::tgamma_delta_ratio((df - 1) / 2, 0.5, quiet::Policy()));
    });
}

TestDetails testDetails(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                        std::int64_t n2, std::optional<GroupValues> values,
                        const DetailsChoices& choices) noexcept
{
    TestDetails d;
    d.choices = choices;
    const Alternative alternative = choices.alternative;
    const double alpha = choices.alpha();
    d.group1 = summary(mean1, sd1, n1);
    d.group2 = summary(mean2, sd2, n2);
    // The decision (variance ratio, test chosen, level and result text) comes from tTest. The
    // lines below recompute the signed statistics and P values of both tests for the details.
    d.decision = tTest(mean1, mean2, sd1, sd2, n1, n2);
    // Each group's d.f. is n - 1. The saturating subtraction keeps the smallest int64 from
    // wrapping. This P is two-sided whatever alternative was chosen.
    d.fP = varianceRatioP(sd1, sd2, static_cast<double>(saturatingAdd(n1, -1)),
                          static_cast<double>(saturatingAdd(n2, -1)));

    // These are the same statistics tTest decides with, so t and d.f. here match the result text.
    // Their t is unsigned, which is why signedT restores the direction.
    const TwoSampleStatistics s = twoSampleStatistics(mean1, mean2, sd1, sd2, n1, n2);
    d.difference = s.difference;
    // t takes the sign of the difference, as g does.
    auto signedT = [&](double t) { return d.difference < 0 ? -t : t; };
    // The P comes from the signed t, so a one-sided alternative sees which way the difference
    // goes.
    d.student = {signedT(s.pooled.t), s.pooled.df,
                 tTestP(signedT(s.pooled.t), s.pooled.df, alternative)};
    d.welch = {signedT(s.welch.t), s.welch.df, tTestP(signedT(s.welch.t), s.welch.df, alternative)};

    // The SE and the interval of the difference follow the test the variance ratio chose. With
    // Welch's test the interval uses the unrounded d.f., not the 2-decimal figure shown.
    const TStatistic& used = d.decision.pooled ? s.pooled : s.welch;
    d.differenceSE = used.se;
    d.differenceCI = tInterval(d.difference, d.differenceSE, used.df, choices);

    // J is taken at the pooled d.f., n1 + n2 - 2. Groups of 5 and 7 give 10 d.f. and a J of about
    // 0.9227, which scales Cohen's d and both bounds of its interval.
    d.hedgesJ = hedgesCorrection(s.pooled.df);
    // Without a spread the standardised difference is undefined, not infinite.
    const double cohen = s.pooledSD > 0 ? differenceOver(mean1, mean2, s.pooledSD) : kNaN;
    d.hedgesG = d.hedgesJ * cohen;
    // In the pooled test t = d / unit, so unit links the standardised difference to t's
    // noncentrality. Two groups of 8 give sqrt(1/8 + 1/8) = 0.5.
    const double unit = std::sqrt(1 / static_cast<double>(n1) + 1 / static_cast<double>(n2));
    // A two-sided interval puts alpha / 2 in each tail. A one-sided interval puts all of alpha on
    // the side the alternative looks at and 0 on the other. With alpha 0.05 and FirstGreater,
    // lowTail is 0.05 and highTail is 0.
    const double lowTail = alternative == Alternative::FirstLess      ? 0
                           : alternative == Alternative::FirstGreater ? alpha
                                                                      : alpha / 2;
    const double highTail = alternative == Alternative::FirstGreater ? 0
                            : alternative == Alternative::FirstLess  ? alpha
                                                                     : alpha / 2;
    const NoncentralityBounds b =
        noncentralityInterval(cohen, unit, s.pooled.df, lowTail, highTail);
    d.hedgesCI = {d.hedgesJ * b.low, d.hedgesJ * b.high};

    // Both stand on Student's test: nothing where the tests are undefined.
    d.logBayesFactor = kNaN;
    // The sample-size plans use a 5% level and 80% or 90% power whatever alpha was chosen, and
    // they are computed from g itself.
    if (!d.decision.undefined) {
        d.logBayesFactor = jzsLogBayesFactor(d.student.t, n1, n2);
        d.for80 = sampleSizePerGroup(d.hedgesG, 0.05, 0.8);
        d.for90 = sampleSizePerGroup(d.hedgesG, 0.05, 0.9);
    }
    // Only raw values give the normality, equal-variance and rank-sum results. Without them
    // fromValues stays empty, and the text marks each of those lines as needing raw values.
    if (values)
        d.fromValues =
            TestDetails::FromValues{shapiroWilk(values->group1), shapiroWilk(values->group2),
                                    brownForsythe(values->group1, values->group2),
                                    rankSumTest(values->group1, values->group2, choices)};
    return d;
}

namespace {

std::string normality(const ShapiroWilk& s, const std::string& group)
{
    // NotFinite breaks to the shared return after the switch, so any status not listed above reads
    // as "a value is not finite" too.
    switch (s.status) {
    case ShapiroWilk::Status::Done:
        return group + " W = " + wText(s.w) + ", " + pValueText(s.p);
    case ShapiroWilk::Status::WrongCount:
        return group + ": needs 3 to 5000 values";
    case ShapiroWilk::Status::AllEqual:
        return group + ": all values equal";
    case ShapiroWilk::Status::NotFinite:
        break;
    }
    return group + ": a value is not finite";
}

// The lines that need the groups' values.
std::string fromValuesText(const TestDetails& d, const std::string& name1, const std::string& name2)
{
    const Alternative alternative = d.choices.alternative;
    const std::string ci = confidenceName(d.choices.confidence);
    // Without values all five lines are written, each with the same ending.
    if (!d.fromValues) {
        const std::string needs = ": needs raw values\n";
        return "Normality (Shapiro-Wilk)" + needs + "Equal variances (Brown-Forsythe)" + needs +
               "Mann-Whitney U" + needs + "Hodges-Lehmann shift" + needs + "Rank-biserial r" +
               needs;
    }
    const TestDetails::FromValues& v = *d.fromValues;
    std::string text = "Normality (Shapiro-Wilk): " + normality(v.normality1, name1) + "; " +
                       normality(v.normality2, name2) + "\n";

    const BrownForsythe& bf = v.equalVariances;
    text += "Equal variances (Brown-Forsythe): ";
    if (!std::isnan(bf.f))
        text += "F = " + number(bf.f) + ", d.f. 1 and " +
                NumberText::integer(truncateToInt64(bf.df2)) + ", " + pValueText(bf.p) + "\n";
    else if (d.group1.n < 1 || d.group2.n < 1 || d.group1.n + d.group2.n < 3)
        text += "not defined for fewer than 3 values\n";
    else
        text += "not defined, as the deviations from the medians do not vary within the groups\n";

    const RankSumTest& r = v.rankSum;
    // Without a U, neither the shift nor r can be given, so all three lines end the text here.
    if (std::isnan(r.u))
        return text + "Mann-Whitney U: not defined\nHodges-Lehmann shift: not defined\n"
                      "Rank-biserial r: not defined\n";
    text += "Mann-Whitney U = " + NumberText::plain(r.u) + ", ";
    text += std::isnan(r.p)
                ? sidedPName(alternative) + " not defined, as all values are equal\n"
                : sidedPValueText(r.p, alternative) +
                      (r.exact ? " (exact)\n" : " (normal approximation, ties corrected)\n");
    text += "Hodges-Lehmann shift = " + number(r.shift) + ", ";
    // The order of these checks matters. An undefined P means all values are equal, and a
    // confidence of 0 means one value per group. An attainable confidence below the chosen one is
    // shown with its own percentage, as in "90% CI ... (too few values for 95%)".
    if (std::isnan(r.p))
        text += "no confidence interval, as all values are equal\n";
    else if (r.confidence == 0)
        text += "no confidence interval from one value in each group\n";
    else if (r.confidence < d.choices.confidence)
        text += number(100 * r.confidence) + "% CI " + interval(r.shiftCI) +
                " (too few values for " + number(100 * d.choices.confidence) + "%)\n";
    else
        text += ci + " " + interval(r.shiftCI) + "\n";
    // An effect size's interval, two-sided at the confidence chosen whatever the alternative.
    text += "Rank-biserial r = " + number(r.rankBiserial) + ", ";
    // A defined interval is shown first. Otherwise, an undefined P points to equal values, and a
    // defined P means the interval failed because the groups do not overlap.
    if (!std::isnan(r.rankBiserialCI.low))
        text += confidenceName(d.choices.confidence) + " " + interval(r.rankBiserialCI) + "\n";
    else if (std::isnan(r.p))
        text += "no confidence interval, as all values are equal\n";
    else
        text += "no confidence interval, as the groups do not overlap\n";
    return text;
}

} // namespace

std::string detailsText(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                        std::string_view name1, std::string_view name2)
{
    // A group is "Group 3", or by the name it was given: "casein (group 3)" at the head of its
    // line, "casein" in a sentence.
    auto numberOf = [](std::int64_t g, int which) {
        // The group's own number is used when positive, else its position, 1 or 2.
        return NumberText::integer(g > 0 ? g : which);
    };
    auto given = [&](std::string_view n, std::int64_t g, int which) {
        // A name counts as given only when it is not empty and is not just "Group k" for its own
        // number. So "Group 3" for group 3 stays "Group 3", while "casein" becomes "casein (group
        // 3)".
        return !n.empty() && n != "Group " + numberOf(g, which);
    };
    auto name = [&](std::int64_t g, int which) {
        const std::string_view n = which == 1 ? name1 : name2;
        return given(n, g, which) ? std::string(n) + " (group " + numberOf(g, which) + ")"
                                  : "Group " + numberOf(g, which);
    };
    auto inSentence = [&](std::int64_t g, int which) {
        const std::string_view n = which == 1 ? name1 : name2;
        return given(n, g, which) ? std::string(n) : "group " + numberOf(g, which);
    };
    const std::string lower1 = inSentence(group1, 1);
    const std::string lower2 = inSentence(group2, 2);
    // Both means are written with one digit count from distinctDigits over the two means, so the
    // pair reads alike. SD and SEM keep 5.
    const int digits = distinctDigits(d.group1.mean, d.group2.mean, 6);
    auto groupLine = [&](const GroupSummary& s, std::int64_t g, int which) {
        return name(g, which) + ": mean " + number(s.mean, digits) + ", SD " + number(s.sd, 5) +
               ", SEM " + number(s.sem, 5) + ", n " + NumberText::integer(s.n) + "\n";
    };
    const TTestOutcome& v = d.decision;
    std::string text = groupLine(d.group1, group1, 1) + groupLine(d.group2, group2, 2);
    const std::string direction = "Direction: difference = " + lower1 + " - " + lower2 +
                                  "; t and g are signed the same way.\n";
    const std::string noClaim = " are undefined, so no significance is claimed.\n";
    // Without a test the rank test still runs; the Bayes factor, the group size and the
    // conclusion, all built on t, have nothing to say.
    auto degenerate = [&](const std::string& why) {
        return text + why + " the variance ratio and the t-tests" + noClaim +
               "Difference of means = " + number(d.difference) + "\n" + direction +
               fromValuesText(d, lower1, lower2) + "Bayes factor BF10: not defined\n";
    };
    // These are the same cases that make TTestOutcome undefined. Group size is checked before the
    // SDs, so one value with SD 0 is reported as too few values. The first group is named when
    // both are short.
    if (d.group1.n < 2 || d.group2.n < 2)
        return degenerate((d.group1.n < 2 ? name(group1, 1) : name(group2, 2)) +
                          " has fewer than 2 values:");
    if (d.group1.sd == 0 && d.group2.sd == 0) return degenerate("Both SDs are 0:");
    // The variance ratio's P is written two-sided whatever alternative was chosen, as it only
    // decides between the two tests.
    text += "Variance ratio F = " + fText(v) + " with " +
            NumberText::integer(truncateToInt64(v.numeratorDf)) + " and " +
            NumberText::integer(truncateToInt64(v.denominatorDf)) + " d.f. (limit " +
            number(v.limit) + ", " + sidedPValueText(d.fP, Alternative::TwoSided) + "): " +
            (v.pooled ? "within the limit, so Student's pooled t-test was used.\n"
                      : "not within the limit, so Welch's approximate t-test was used.\n");
    const std::string studentDf = NumberText::integer(truncateToInt64(d.student.df));
    const Alternative alternative = d.choices.alternative;
    const std::string ci = confidenceName(d.choices.confidence);
    text += "Student's t = " + number(d.student.t) + ", d.f. " + studentDf + ", " +
            sidedPValueText(d.student.p, alternative) + (v.pooled ? " (used)\n" : "\n");
    // The Welch d.f. to 2 decimals, as in the t-test result.
    const std::string welchDf = NumberText::plain(roundTo2Decimals(d.welch.df));
    text += "Welch's t = " + number(d.welch.t) + ", d.f. " + welchDf + ", " +
            sidedPValueText(d.welch.p, alternative) + (v.pooled ? "\n" : " (used)\n");
    text += "Difference of means = " + number(d.difference) + ", SE " + number(d.differenceSE) +
            ", " + ci + " " + interval(d.differenceCI) + "\n";
    text += "Hedges' g = " + number(d.hedgesG) + ", " + ci + " " + interval(d.hedgesCI) + "\n";

    text += direction + fromValuesText(d, lower1, lower2);
    // The Bayes factor is kept and written from its logarithm. It is reached only when the test is
    // defined, so the value is not NaN here.
    text += "Bayes factor BF10 = " + NumberText::significantFromLog(d.logBayesFactor, 4) +
            " (JZS prior, r = 0.7071)\n";
    // The sample-size line is written only when the plan gives an answer.
    if (d.for80.kind != SampleSizePlan::Kind::NoAnswer) {
        const std::string perGroup = " per group";
        text += "Sample size for 80% power at g = " + number(d.hedgesG) + ": " + planText(d.for80) +
                perGroup + " (90%: " + planText(d.for90) + ")\n";
    }

    const TestStatistic& used = v.pooled ? d.student : d.welch;
    // One-sided, the test looks only the way chosen, and its own P decides.
    const bool significant =
        alternative == Alternative::TwoSided ? v.level > 0 : levelOf(used.p) > 0;
    const std::string sided = alternative == Alternative::FirstGreater
                                  ? ", one-sided (first greater),"
                              : alternative == Alternative::FirstLess ? ", one-sided (first less),"
                                                                      : "";
    text += "Conclusion: " +
            std::string(v.pooled ? "Student's pooled t-test" : "Welch's approximate t-test") +
            (significant ? " finds a significant difference" : " finds no significant difference") +
            sided + " at the 5% level (t(" + (v.pooled ? studentDf : welchDf) +
            ") = " + number(used.t) + ", " + pValueText(used.p) + "); " + lower1 + "'s mean is ";
    // Only an exact zero reads as "the same". A difference of -2.5 reads "2.5 lower than".
    if (d.difference == 0)
        text += "the same as " + lower2 + "'s";
    else
        text += number(std::fabs(d.difference)) + (d.difference > 0 ? " higher" : " lower") +
                " than " + lower2 + "'s";
    text += " (" + ci + " of the difference " + interval(d.differenceCI) + ")";
    // Beside the test used, whether the rank test comes to the same verdict; no test is chosen
    // by a pre-test, as choosing by one does not keep the error rates either test claims.
    if (d.fromValues && !std::isnan(d.fromValues->rankSum.p)) {
        const double rankP = d.fromValues->rankSum.p;
        // The rank P is sided by the same alternative and judged at the same 5% level as the
        // t-test, so agreement compares like with like.
        const bool rankSignificant = levelOf(rankP) > 0;
        text += "; the Mann-Whitney test ";
        if (rankSignificant == significant)
            text += "agrees (" + pValueText(rankP) + ")";
        else
            text += std::string("does not agree, as it finds ") +
                    (rankSignificant ? "a significant difference" : "no significant difference") +
                    " (" + pValueText(rankP) + ")";
    }
    // Two groups of the same size may be the two halves of pairs, which the paired design tests
    // far more strongly.
    if (d.fromValues && d.group1.n == d.group2.n)
        text += ". If the values are paired, choose Design: Paired";
    return text + ".\n";
}

namespace {

// A P in a cell: the number alone, so that a spreadsheet takes it for one; below 0.0001, where
// the text says "P < 0.0001", its value in scientific notation.
std::string pCell(double p)
{
    // A NaN P skips this line, gets "P undefined" below and leaves the cell as "undefined".
    if (p < 0.0001) return number(p);
    const std::string text = pValueText(p);
    if (text.starts_with("P = ")) return text.substr(4);
    if (text.starts_with("P ")) return text.substr(2);
    return text;
}

} // namespace

std::string detailsHtml(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                        std::string_view name1, std::string_view name2)
{
    // Five columns throughout, each part under a heading row, so that a spreadsheet gets one
    // block of cells and a word processor one table.
    std::string rows;
    auto row = [&rows](const char* cell, std::initializer_list<std::string> cells) {
        appendHtmlRow(rows, cell, cells);
    };
    // The same naming rule as in the text: the name is shown with "(group k)" unless it is empty
    // or just "Group k".
    auto shown = [](std::string_view n, std::int64_t g, int which) {
        const std::string number = NumberText::integer(g > 0 ? g : which);
        return !n.empty() && n != "Group " + number ? std::string(n) + " (group " + number + ")"
                                                    : "Group " + number;
    };
    const std::string head1 = shown(name1, group1, 1);
    const std::string head2 = shown(name2, group2, 2);
    const int digits = distinctDigits(d.group1.mean, d.group2.mean, 6);
    row("th", {"Group", "Mean", "SD", "SEM", "n"});
    for (const auto& [s, head] : {std::pair{&d.group1, head1}, {&d.group2, head2}})
        row("td", {head, number(s->mean, digits), number(s->sd, 5), number(s->sem, 5),
                   NumberText::integer(s->n)});

    const TTestOutcome& v = d.decision;
    // These conditions mirror the early return in detailsText. Untested, the F and t rows are left
    // out, but the heading row is still written.
    const bool tested =
        !(d.group1.n < 2 || d.group2.n < 2) && !(d.group1.sd == 0 && d.group2.sd == 0);
    const Alternative alternative = d.choices.alternative;
    const bool twoSided = alternative == Alternative::TwoSided;
    // One number a cell: an F's two d.f. in two cells.
    row("th", {"Test", "Statistic", "d.f. 1", "d.f. 2", twoSided ? "P" : sidedPName(alternative)});
    if (tested) {
        row("td", {twoSided ? "Variance ratio F" : "Variance ratio F (two-sided P)", fText(v),
                   NumberText::integer(truncateToInt64(v.numeratorDf)),
                   NumberText::integer(truncateToInt64(v.denominatorDf)), pCell(d.fP)});
        // The empty d.f. 2 cell keeps each t row at five cells, in line with the heading.
        row("td", {v.pooled ? "Student's t (used)" : "Student's t", number(d.student.t),
                   NumberText::integer(truncateToInt64(d.student.df)), "", pCell(d.student.p)});
        row("td", {v.pooled ? "Welch's t" : "Welch's t (used)", number(d.welch.t),
                   NumberText::plain(roundTo2Decimals(d.welch.df)), "", pCell(d.welch.p)});
    }
    if (d.fromValues) {
        const TestDetails::FromValues& fv = *d.fromValues;
        // Only finished normality tests get a row. The reasons the text gives for the other
        // statuses have no cell here.
        for (const auto& [s, head] : {std::pair{&fv.normality1, head1}, {&fv.normality2, head2}})
            if (s->status == ShapiroWilk::Status::Done)
                row("td", {"Shapiro-Wilk W, " + head, wText(s->w), "", "", pCell(s->p)});
        const BrownForsythe& bf = fv.equalVariances;
        if (!std::isnan(bf.f))
            row("td", {"Brown-Forsythe F", number(bf.f), "1",
                       NumberText::integer(truncateToInt64(bf.df2)), pCell(bf.p)});
        const RankSumTest& r = fv.rankSum;
        if (!std::isnan(r.u))
            row("td", {r.exact ? "Mann-Whitney U (exact)" : "Mann-Whitney U",
                       NumberText::plain(r.u), "", "", pCell(r.p)});
    }

    const std::string ci = confidenceName(d.choices.confidence);
    row("th", {"Estimate", "Value", "SE", ci + " low", ci + " high"});
    auto estimate = [&](const std::string& what, double value, const std::string& se,
                        const Interval& i) {
        // Each interval's two bounds share one digit count from distinctDigits, so close bounds
        // still differ in the cells.
        const int ciDigits = distinctDigits(i.low, i.high, 4);
        row("td", {what, number(value), se, number(i.low, ciDigits), number(i.high, ciDigits)});
    };
    if (tested) {
        estimate("Difference of means", d.difference, number(d.differenceSE), d.differenceCI);
        estimate("Hedges' g", d.hedgesG, "", d.hedgesCI);
    } else {
        // Without a test there is no SE, interval or g, only the difference.
        row("td", {"Difference of means", number(d.difference), "", "", ""});
    }
    // The shift's row needs both a defined P and an attainable confidence. Its label notes a
    // confidence below the chosen one, as in "(90% CI)".
    if (d.fromValues && !std::isnan(d.fromValues->rankSum.p) &&
        d.fromValues->rankSum.confidence > 0) {
        const RankSumTest& r = d.fromValues->rankSum;
        estimate(r.confidence < d.choices.confidence
                     ? "Hodges-Lehmann shift (" + number(100 * r.confidence) + "% CI)"
                     : "Hodges-Lehmann shift",
                 r.shift, "", r.shiftCI);
    }
    if (d.fromValues && !std::isnan(d.fromValues->rankSum.rankBiserial)) {
        const RankSumTest& r = d.fromValues->rankSum;
        if (!std::isnan(r.rankBiserialCI.low))
            estimate("Rank-biserial r", r.rankBiserial, "", r.rankBiserialCI);
        else
            row("td", {"Rank-biserial r", number(r.rankBiserial), "", "", ""});
    }
    // The Bayes factor gets a row only when the test is defined, since it stays NaN otherwise.
    if (!std::isnan(d.logBayesFactor))
        row("td",
            {"Bayes factor BF10", NumberText::significantFromLog(d.logBayesFactor, 4), "", "", ""});
    // The charset declaration keeps names outside ASCII intact. The border attributes keep the
    // grid visible when the table is pasted.
    return "<html><head><meta charset=\"utf-8\"/></head><body>\n"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n" +
           rows + "</table>\n</body></html>\n";
}
