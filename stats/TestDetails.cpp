#include "stats/TestDetails.h"

#include "stats/NoncentralT.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// a / b where a - b may overflow although the quotient does not.
double differenceOver(double a, double b, double divisor)
{
    const double difference = a - b;
    if (std::isinf(difference) && std::isfinite(a) && std::isfinite(b))
        return 2 * ((a / 2 - b / 2) / divisor);
    return difference / divisor;
}

GroupSummary summary(double mean, double sd, std::int64_t n)
{
    return {mean, sd, sd / std::sqrt(static_cast<double>(n)), n};
}

std::string number(double x, int digits = 4)
{
    return NumberText::significant(x, digits);
}

// Enough digits for two values to read differently when they differ: at least minimum, more
// when the difference is small against the values, up to 15.
int distinctDigits(double a, double b, int minimum)
{
    if (a == b || !std::isfinite(a) || !std::isfinite(b)) return minimum;
    // The difference against the larger value (at most about 1e632, or 0 when the difference
    // overflows) gives the places needed, plus two.
    const double ratio = std::max(std::fabs(a), std::fabs(b)) / std::fabs(a - b);
    int digits = minimum;
    if (ratio > 1)
        digits = std::clamp(static_cast<int>(std::ceil(std::log10(ratio))) + 2, minimum, 15);
    while (digits < 15 && number(a, digits) == number(b, digits))
        ++digits;
    return digits;
}

// The two bounds of an interval, with the digits that tell them apart.
std::string interval(const Interval& i)
{
    const int digits = distinctDigits(i.low, i.high, 4);
    return number(i.low, digits) + " to " + number(i.high, digits);
}

// F as the other numbers, and where it overflows a double, from its logarithm ("7.958e+501").
std::string fText(const TTestOutcome& v)
{
    if (!std::isinf(v.F) || !std::isfinite(v.logF)) return number(v.F);
    const double decimal = v.logF / std::numbers::ln10;
    auto exponent = static_cast<std::int64_t>(std::floor(decimal));
    std::string mantissa = number(std::pow(10.0, decimal - static_cast<double>(exponent)));
    if (mantissa == "10") {
        mantissa = "1";
        ++exponent;
    }
    return mantissa + "e+" + NumberText::integer(exponent);
}

std::string pText(double p)
{
    if (std::isnan(p)) return "P undefined";
    if (p < 0.0001) return "P < 0.0001";
    // A P just off a significance level does not read as the level itself, so that the text
    // always falls on the same side of the level as the class shown with the t-test.
    int digits = 4;
    while (digits < 15 && p != 0.05 && p != 0.01 && p != 0.001 &&
           (number(p, digits) == "0.05" || number(p, digits) == "0.01" ||
            number(p, digits) == "0.001"))
        ++digits;
    return "P = " + number(p, digits);
}

} // namespace

double meanCIHalfWidth(const GroupSummary& group) noexcept
{
    return tCritical(static_cast<double>(group.n) - 1, 0.05) * group.sem;
}

double hedgesCorrection(double df) noexcept
{
    if (!(df > 1)) return kNaN;
    // The gamma ratio directly: through logarithms of the gammas, J lost half its digits at 1e9
    // d.f.
    return quiet::guarded([&] {
        return 1 / (std::sqrt(df / 2) *
                    boost::math::tgamma_delta_ratio((df - 1) / 2, 0.5, quiet::Policy()));
    });
}

TestDetails testDetails(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                        std::int64_t n2) noexcept
{
    TestDetails d;
    d.group1 = summary(mean1, sd1, n1);
    d.group2 = summary(mean2, sd2, n2);
    d.decision = tTest(mean1, mean2, sd1, sd2, n1, n2);
    d.fP = varianceRatioP(sd1, sd2, static_cast<double>(saturatingAdd(n1, -1)),
                          static_cast<double>(saturatingAdd(n2, -1)));

    const TwoSampleStatistics s = twoSampleStatistics(mean1, mean2, sd1, sd2, n1, n2);
    d.difference = s.difference;
    d.student = {s.pooled.t, s.pooled.df, twoSidedP(s.pooled.t, s.pooled.df)};
    d.welch = {s.welch.t, s.welch.df, twoSidedP(s.welch.t, s.welch.df)};

    const TStatistic& used = d.decision.pooled ? s.pooled : s.welch;
    d.differenceSE = used.se;
    const double q = tCritical(used.df, 0.05);
    d.differenceCI = {d.difference - q * d.differenceSE, d.difference + q * d.differenceSE};

    d.hedgesJ = hedgesCorrection(s.pooled.df);
    // Without a spread the standardised difference is undefined, not infinite.
    const double cohen = s.pooledSD > 0 ? differenceOver(mean1, mean2, s.pooledSD) : kNaN;
    d.hedgesG = d.hedgesJ * cohen;
    const double unit = std::sqrt(1 / static_cast<double>(n1) + 1 / static_cast<double>(n2));
    const NoncentralityBounds b = noncentralityInterval(cohen, unit, s.pooled.df);
    d.hedgesCI = {d.hedgesJ * b.low, d.hedgesJ * b.high};
    return d;
}

std::string detailsText(const TestDetails& d, std::int64_t group1, std::int64_t group2)
{
    auto name = [](std::int64_t g, int which) {
        return g > 0 ? "Group " + NumberText::integer(g) : "Group " + NumberText::integer(which);
    };
    const int digits = distinctDigits(d.group1.mean, d.group2.mean, 6);
    auto groupLine = [&](const GroupSummary& s, std::int64_t g, int which) {
        return name(g, which) + ": mean " + number(s.mean, digits) + ", SD " + number(s.sd, 5) +
               ", SEM " + number(s.sem, 5) + ", n " + NumberText::integer(s.n) + "\n";
    };
    const TTestOutcome& v = d.decision;
    std::string text = groupLine(d.group1, group1, 1) + groupLine(d.group2, group2, 2);
    const std::string noClaim = " are undefined, so no significance is claimed.\n";
    if (d.group1.n < 2 || d.group2.n < 2) {
        text += (d.group1.n < 2 ? name(group1, 1) : name(group2, 2)) +
                " has fewer than 2 values: the variance ratio and the t-tests" + noClaim;
        text += "Difference of means = " + number(d.difference) + "\n";
        return text;
    }
    if (d.group1.sd == 0 && d.group2.sd == 0) {
        text += "Both SDs are 0: the variance ratio and the t-tests" + noClaim;
        text += "Difference of means = " + number(d.difference) + "\n";
        return text;
    }
    text += "Variance ratio F = " + fText(v) + " with " +
            NumberText::integer(truncateToInt64(v.numeratorDf)) + " and " +
            NumberText::integer(truncateToInt64(v.denominatorDf)) + " d.f. (limit " +
            number(v.limit) + ", two-sided " + pText(d.fP) + "): " +
            (v.pooled ? "within the limit, so Student's pooled t-test was used.\n"
                      : "not within the limit, so Welch's approximate t-test was used.\n");
    text += "Student's t = " + number(d.student.t) + ", d.f. " +
            NumberText::integer(truncateToInt64(d.student.df)) + ", two-sided " +
            pText(d.student.p) + (v.pooled ? " (used)\n" : "\n");
    // The Welch d.f. to 2 decimals, as in the t-test result.
    text += "Welch's t = " + number(d.welch.t) + ", d.f. " +
            NumberText::plain(roundTo2Decimals(d.welch.df)) + ", two-sided " + pText(d.welch.p) +
            (v.pooled ? "\n" : " (used)\n");
    text += "Difference of means = " + number(d.difference) + ", SE " + number(d.differenceSE) +
            ", 95% CI " + interval(d.differenceCI) + "\n";
    text += "Hedges' g = " + number(d.hedgesG) + ", 95% CI " + interval(d.hedgesCI) + "\n";
    return text;
}
