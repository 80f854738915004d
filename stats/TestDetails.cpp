#include "stats/TestDetails.h"

#include "stats/NumberText.h"

#include "stats/Distributions.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double twoSidedP(double t, double df)
{
    if (!(df > 0) || std::isnan(t)) return kNaN;
    const quiet::StudentsT dist(df);
    return 2 * boost::math::cdf(boost::math::complement(dist, std::fabs(t)));
}

// The noncentrality at which the observed t sits at the given lower-tail probability.
double noncentrality(double tObserved, double df, double probability)
{
    if (!(df > 0) || !std::isfinite(tObserved)) return kNaN;
    auto f = [&](double ncp) {
        const quiet::NoncentralT dist(df, ncp);
        return boost::math::cdf(dist, tObserved) - probability;
    };
    // The cdf falls as the noncentrality grows: widen the bracket until it holds the root.
    double low = tObserved - 10, high = tObserved + 10;
    for (int i = 0; i < 60 && f(low) < 0; ++i)
        low -= 10 * (i + 1);
    for (int i = 0; i < 60 && f(high) > 0; ++i)
        high += 10 * (i + 1);
    if (!(f(low) >= 0) || !(f(high) <= 0)) return kNaN;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        f, low, high, boost::math::tools::eps_tolerance<double>(50), iterations, quiet::Policy());
    return (root.first + root.second) / 2;
}

// Hedges' small-sample correction J(df) = Gamma(df/2) / (sqrt(df/2) Gamma((df-1)/2)).
double hedgesCorrection(double df)
{
    if (!(df > 1)) return kNaN;
    return std::exp(boost::math::lgamma(df / 2, quiet::Policy()) -
                    boost::math::lgamma((df - 1) / 2, quiet::Policy())) /
           std::sqrt(df / 2);
}

GroupSummary summary(double mean, double sd, std::int64_t n)
{
    return {mean, sd, sd / std::sqrt(static_cast<double>(n)), n};
}

std::string number(double x, int digits = 4)
{
    if (!std::isfinite(x)) return NumberText::plain(x);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
    return buffer;
}

std::string pText(double p)
{
    if (std::isnan(p)) return "NaN";
    return p < 0.0001 ? "P < 0.0001" : "P = " + number(p, 3);
}

} // namespace

double meanCIHalfWidth(const GroupSummary& group)
{
    return tCritical(static_cast<double>(group.n) - 1, 0.05) * group.sem;
}

TestDetails testDetails(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                        std::int64_t n2)
{
    TestDetails d;
    d.group1 = summary(mean1, sd1, n1);
    d.group2 = summary(mean2, sd2, n2);
    d.decision = tTest(mean1, mean2, sd1, sd2, n1, n2);

    if (d.decision.numeratorDf >= 1 && d.decision.denominatorDf >= 1 && !std::isnan(d.decision.F)) {
        const quiet::FisherF f(d.decision.numeratorDf, d.decision.denominatorDf);
        d.fP = std::isinf(d.decision.F)
                   ? 0.0
                   : std::min(1.0, 2 * boost::math::cdf(boost::math::complement(f, d.decision.F)));
    } else {
        d.fP = kNaN;
    }

    const double dn1 = static_cast<double>(n1), dn2 = static_cast<double>(n2);
    const double df = dn1 + dn2 - 2;
    const double v1 = sd1 * sd1, v2 = sd2 * sd2;
    const double pooledSD = std::sqrt(((dn1 - 1) * v1 + (dn2 - 1) * v2) / df);
    const double scale = std::sqrt(1 / dn1 + 1 / dn2);
    d.difference = mean1 - mean2;

    const double pooledSE = pooledSD * scale;
    d.student = {std::fabs(d.difference / pooledSE), df, kNaN};
    d.student.p = twoSidedP(d.student.t, df);

    const double a = v1 / dn1, b = v2 / dn2;
    const double welchDf = (a + b) * (a + b) / (a * a / (dn1 - 1) + b * b / (dn2 - 1));
    const double welchSE = std::sqrt(a + b);
    d.welch = {std::fabs(d.difference / welchSE), welchDf, kNaN};
    d.welch.p = twoSidedP(d.welch.t, welchDf);

    const double usedDf = d.decision.pooled ? df : welchDf;
    d.differenceSE = d.decision.pooled ? pooledSE : welchSE;
    const double q = tCritical(usedDf, 0.05);
    d.differenceCI = {d.difference - q * d.differenceSE, d.difference + q * d.differenceSE};

    const double j = hedgesCorrection(df);
    const double cohen = d.difference / pooledSD;
    d.hedgesG = j * cohen;
    const double tObserved = cohen / scale;
    d.hedgesCI = {j * noncentrality(tObserved, df, 0.975) * scale,
                  j * noncentrality(tObserved, df, 0.025) * scale};
    return d;
}

std::string detailsText(const TestDetails& d, std::int64_t group1, std::int64_t group2)
{
    auto name = [](std::int64_t g, int which) {
        return g > 0 ? "Group " + NumberText::integer(g) : "Group " + std::to_string(which);
    };
    auto groupLine = [&](const GroupSummary& s, std::int64_t g, int which) {
        return name(g, which) + ": mean " + number(s.mean, 6) + ", SD " + number(s.sd, 5) +
               ", SEM " + number(s.sem, 5) + ", n " + NumberText::integer(s.n) + "\n";
    };
    const TTestOutcome& v = d.decision;
    std::string text = groupLine(d.group1, group1, 1) + groupLine(d.group2, group2, 2);
    text += "Variance ratio F = " + number(v.F) + " with " + number(v.numeratorDf, 10) + " and " +
            number(v.denominatorDf, 10) + " d.f. (limit " + number(v.limit) + ", two-sided " +
            pText(d.fP) + "): " +
            (v.pooled ? "within the limit, so Student's pooled t-test was used.\n"
                      : "not within the limit, so Welch's approximate t-test was used.\n");
    text += "Student's t = " + number(d.student.t) + ", d.f. " + number(d.student.df, 10) +
            ", two-sided " + pText(d.student.p) + (v.pooled ? " (used)\n" : "\n");
    text += "Welch's t = " + number(d.welch.t) + ", d.f. " + number(d.welch.df, 4) +
            ", two-sided " + pText(d.welch.p) + (v.pooled ? "\n" : " (used)\n");
    text += "Difference of means = " + number(d.difference) + ", SE " + number(d.differenceSE) +
            ", 95% CI " + number(d.differenceCI.low) + " to " + number(d.differenceCI.high) + "\n";
    text += "Hedges' g = " + number(d.hedgesG, 3) + ", 95% CI " + number(d.hedgesCI.low, 3) +
            " to " + number(d.hedgesCI.high, 3) + "\n";
    return text;
}
