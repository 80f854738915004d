// SPDX-License-Identifier: GPL-3.0-or-later
// The variance-ratio check with its exact P and limit, and the pooled or Welch t-test it chooses.
#include "stats/TTest.h"

#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double square(double x)
{
    return std::pow(x, 2);
}

// |a - b| / se without overflow in the difference where the quotient is finite.
double tStatistic(double difference, double a, double b, double se)
{
    if (std::isinf(difference) && std::isfinite(a) && std::isfinite(b))
        return 2 * (std::fabs(a / 2 - b / 2) / se);
    return std::fabs(difference) / se;
}

// Beyond 1e9 d.f. on both sides Boost's incomplete beta slows down (8 ms at 1e12 d.f., a second
// beyond) and loses digits (P off by 1e-10 of itself at 1e10 d.f., by 3e-8 at 1e12, by 0.05 at
// 1e18). There log F is taken from its cumulants through the Cornish-Fisher expansion to the
// third order. log F = log(G1 / a1) - log(G2 / a2) for gamma variables of shapes a = d.f. / 2,
// so its cumulants are polygamma functions of a1 and a2, here from their asymptotic series. The
// terms the expansion leaves out are of the order of 1 / a^2 against the normal deviate. Checked
// against mpmath at 50 digits on 157 cases from 1e9 to 9.2e18 d.f.: the limit is right to the
// last place, P to 2e-14 of itself down to P = 1e-15 and to 7e-13 below, as far as rounding the
// normal deviate (about 37 there) to a double moves it.
bool expandedLogF(double numeratorDf, double denominatorDf)
{
    return std::min(numeratorDf, denominatorDf) > 1e9;
}

struct LogFCumulants {
    double mean, sd;
    double skewness, kurtosis, fifth; // standardised third, fourth and fifth cumulants
};

LogFCumulants logFCumulants(double d1, double d2)
{
    const double a1 = d1 / 2, a2 = d2 / 2;
    // psi(a) - log a and the first four derivatives of psi, from their asymptotic series.
    auto k1 = [](double a) { return -1 / (2 * a) - 1 / (12 * a * a); };
    auto k2 = [](double a) { return (1 + (1 / 2.0 + 1 / (6 * a)) / a) / a; };
    auto k3 = [](double a) { return -(1 + 1 / a) / (a * a); };
    auto k4 = [](double a) { return (2 + 3 / a) / (a * a * a); };
    auto k5 = [](double a) { return -6 / (a * a * a * a); };
    const double sd = std::sqrt(k2(a1) + k2(a2));
    return {k1(a1) - k1(a2), sd, (k3(a1) - k3(a2)) / std::pow(sd, 3),
            (k4(a1) + k4(a2)) / std::pow(sd, 4), (k5(a1) - k5(a2)) / std::pow(sd, 5)};
}

// The Cornish-Fisher deviate for the standard normal deviate z, and its derivative in z.
double cornishFisher(const LogFCumulants& c, double z, double* slope = nullptr)
{
    const double g1 = c.skewness, g2 = c.kurtosis, g3 = c.fifth, z2 = z * z;
    if (slope)
        *slope = 1 + g1 * z / 3 + g2 * (z2 - 1) / 8 - g1 * g1 * (6 * z2 - 5) / 36 +
                 g3 * z * (z2 - 3) / 30 - g1 * g2 * z * (2 * z2 - 5) / 12 +
                 g1 * g1 * g1 * z * (48 * z2 - 106) / 324;
    return z + g1 * (z2 - 1) / 6 + g2 * z * (z2 - 3) / 24 - g1 * g1 * z * (2 * z2 - 5) / 36 +
           g3 * (z2 * (z2 - 6) + 3) / 120 - g1 * g2 * (z2 * (z2 - 5) + 2) / 24 +
           g1 * g1 * g1 * (z2 * (12 * z2 - 53) + 17) / 324;
}

// Where x = d2 / (d2 + d1 F) falls below 1e-289 (F beyond 1e290 d2 / d1, or beyond the range of
// a double), Boost's incomplete beta, given x itself, loses the upper tail to underflow although
// it is often a double (1.4e-251 at F = 8e501 on 1 and 1 d.f.). There I_x(a, b) with a = d2 / 2,
// b = d1 / 2 is its first term x^a / (a B(a, b)) (the next is below 1e-270 of it), and
// x^a = rho^d2 (d2 / d1)^a for rho = 1 / sqrt(F), the smaller SD over the larger, which is a
// double wherever P is. Beyond a = 2 the tail is below (x (a + b))^a / Gamma(a + 1) < 1e-540.
bool farUpperTail(double F, double d1, double d2)
{
    return F > 1e290 * (d2 / d1);
}

double farTwoSidedP(double rho, double d1, double d2)
{
    const double a = d2 / 2, b = d1 / 2;
    if (a > 2) return 0;
    return quiet::guarded([&] {
        const quiet::Policy policy;
        const double scale = std::pow(d2 / d1, a) / boost::math::tgamma(a + 1, policy) /
                             boost::math::tgamma_delta_ratio(b, a, policy);
        return std::min(1.0, 2 * scale * std::pow(rho, d2));
    });
}

// F = (larger SD / smaller SD)^2 with its d.f. (group 1 on top when equal or undefined), from the
// SD ratio, which is at least 1, so that no intermediate underflows.
struct VarianceRatio {
    double F, top, bottom, numeratorDf, denominatorDf; // top and bottom: the larger, smaller |SD|

    // Both SDs finite and nonzero, yet F beyond the range of a double.
    bool overflows() const { return std::isinf(F) && std::isfinite(top) && bottom > 0; }
};
VarianceRatio varianceRatio(double sd1, double sd2, double df1, double df2)
{
    const bool second = std::fabs(sd1) < std::fabs(sd2);
    const double top = std::fabs(second ? sd2 : sd1), bottom = std::fabs(second ? sd1 : sd2);
    return {square(top / bottom), top, bottom, second ? df2 : df1, second ? df1 : df2};
}

} // namespace

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}

double fLimit(double numeratorDf, double denominatorDf) noexcept
{
    if (!(numeratorDf >= 1) || !(denominatorDf >= 1)) return kNaN;
    if (expandedLogF(numeratorDf, denominatorDf)) {
        const LogFCumulants c = logFCumulants(numeratorDf, denominatorDf);
        return std::exp(c.mean + c.sd * cornishFisher(c, 1.959963984540054));
    }
    return quiet::guarded([&] {
        const quiet::FisherF f(numeratorDf, denominatorDf);
        return boost::math::quantile(boost::math::complement(f, 0.025));
    });
}

double tCritical(double df, double twoSidedLevel) noexcept
{
    if (!(df > 0)) return kNaN;
    return quiet::guarded([&] {
        const quiet::StudentsT t(df);
        return boost::math::quantile(boost::math::complement(t, twoSidedLevel / 2));
    });
}

double twoSidedP(double t, double df) noexcept
{
    if (!(df > 0) || std::isnan(t)) return kNaN;
    if (std::isinf(t)) return 0;
    return quiet::guarded([&] {
        const quiet::StudentsT dist(df);
        return std::min(1.0, 2 * boost::math::cdf(boost::math::complement(dist, std::fabs(t))));
    });
}

double fTwoSidedP(double F, double numeratorDf, double denominatorDf) noexcept
{
    if (!(numeratorDf >= 1) || !(denominatorDf >= 1) || std::isnan(F) || F < 0) return kNaN;
    if (farUpperTail(F, numeratorDf, denominatorDf))
        return farTwoSidedP(1 / std::sqrt(F), numeratorDf, denominatorDf);
    if (farUpperTail(1 / F, denominatorDf, numeratorDf))
        return farTwoSidedP(std::sqrt(F), denominatorDf, numeratorDf);
    if (expandedLogF(numeratorDf, denominatorDf)) {
        // The normal deviate whose Cornish-Fisher point is log F, by Newton's method from the
        // standardised log F: up to where P underflows the two differ by less than 0.02.
        const LogFCumulants c = logFCumulants(numeratorDf, denominatorDf);
        const double y = (std::log(F) - c.mean) / c.sd;
        if (!(std::fabs(y) < 40)) return 0;
        double z = y;
        for (int i = 0; i < 4; ++i) {
            double slope = 1;
            z -= (cornishFisher(c, z, &slope) - y) / slope;
        }
        return std::min(1.0, std::erfc(std::fabs(z) / std::numbers::sqrt2));
    }
    return quiet::guarded([&] {
        const quiet::FisherF f(numeratorDf, denominatorDf);
        const double lower = boost::math::cdf(f, F);
        const double upper = boost::math::cdf(boost::math::complement(f, F));
        return std::min(1.0, 2 * std::min(lower, upper));
    });
}

double varianceRatioP(double sd1, double sd2, double df1, double df2) noexcept
{
    const VarianceRatio r = varianceRatio(sd1, sd2, df1, df2);
    if (r.overflows() && r.numeratorDf >= 1 && r.denominatorDf >= 1)
        return farTwoSidedP(r.bottom / r.top, r.numeratorDf, r.denominatorDf);
    return fTwoSidedP(r.F, r.numeratorDf, r.denominatorDf);
}

double levelOf(double p) noexcept
{
    for (const double level : {0.001, 0.01, 0.05})
        if (p < level) return level;
    return 0;
}

double roundTo2Decimals(double x) noexcept
{
    if (!std::isfinite(x)) return x;
    // Rounded from the exact binary value, not from x * 100.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
    return parseNumber(std::string_view(buffer, static_cast<std::size_t>(end.ptr - buffer))).value;
}

TwoSampleStatistics twoSampleStatistics(double mean1, double mean2, double sd1, double sd2,
                                        std::int64_t n1, std::int64_t n2) noexcept
{
    TwoSampleStatistics s;
    const double dn1 = static_cast<double>(n1), dn2 = static_cast<double>(n2);
    const double df1 = static_cast<double>(saturatingAdd(n1, -1));
    const double df2 = static_cast<double>(saturatingAdd(n2, -1));
    s.difference = mean1 - mean2;

    // Pooled: the SDs are divided by the larger one before squaring.
    const double largest = std::max(std::fabs(sd1), std::fabs(sd2));
    const double pooledDf =
        static_cast<double>(saturatingAdd(saturatingAdd(n1, -1), saturatingAdd(n2, -1)));
    if (largest == 0 || std::isinf(largest))
        s.pooledSD = largest * std::sqrt(1 / pooledDf); // 0, Inf, or NaN without d.f.
    else
        s.pooledSD =
            largest *
            std::sqrt((df1 * square(sd1 / largest) + df2 * square(sd2 / largest)) / pooledDf);
    s.pooled.df = pooledDf;
    s.pooled.se = s.pooledSD * std::sqrt(1 / dn1 + 1 / dn2);
    s.pooled.t = tStatistic(s.difference, mean1, mean2, s.pooled.se);

    // Welch: SE from the hypotenuse, d.f. from the shares of the two variances, so that SDs of
    // any size give the Satterthwaite d.f.
    const double se1 = std::fabs(sd1) / std::sqrt(dn1);
    const double se2 = std::fabs(sd2) / std::sqrt(dn2);
    s.welch.se = std::hypot(se1, se2);
    s.welch.t = tStatistic(s.difference, mean1, mean2, s.welch.se);
    double share1, share2; // se1^2 / (se1^2 + se2^2) and its complement
    if (se1 >= se2) {
        const double rho = square(se2 / se1);
        share1 = 1 / (1 + rho);
        share2 = rho / (1 + rho);
    } else {
        const double rho = square(se1 / se2);
        share1 = rho / (1 + rho);
        share2 = 1 / (1 + rho);
    }
    if (std::isnan(se1) || std::isnan(se2) || (se1 == se2 && (se1 == 0 || std::isinf(se1))))
        s.welch.df = kNaN;
    else
        s.welch.df =
            1 / ((share1 > 0 ? square(share1) / df1 : 0) + (share2 > 0 ? square(share2) / df2 : 0));
    return s;
}

TTestOutcome tTest(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                   std::int64_t n2) noexcept
{
    TTestOutcome r;
    const double df1 = static_cast<double>(saturatingAdd(n1, -1));
    const double df2 = static_cast<double>(saturatingAdd(n2, -1));

    // The variance ratio, larger variance on top.
    const VarianceRatio ratio = varianceRatio(sd1, sd2, df1, df2);
    r.F = ratio.F;
    r.numeratorDf = ratio.numeratorDf;
    r.denominatorDf = ratio.denominatorDf;
    r.logF = ratio.overflows() ? 2 * (std::log(ratio.top) - std::log(ratio.bottom)) : std::log(r.F);
    // Within the exact two-sided 5 % limit the variances may be pooled.
    r.limit = fLimit(r.numeratorDf, r.denominatorDf);
    r.pooled = r.limit > r.F;

    const TwoSampleStatistics s = twoSampleStatistics(mean1, mean2, sd1, sd2, n1, n2);
    const TStatistic& used = r.pooled ? s.pooled : s.welch;
    r.t = used.t;
    r.exactDf = used.df;
    std::string dfText;
    if (r.pooled) {
        r.df = s.pooled.df;
        dfText = NumberText::integer(saturatingAdd(saturatingAdd(n1, -1), saturatingAdd(n2, -1)));
    } else {
        // Shown and stored to 2 decimals; where Welch's d.f. is undefined, n1 + n2 - 2.
        r.df = (std::isfinite(s.welch.df) && s.welch.df > 0) ? roundTo2Decimals(s.welch.df)
                                                             : s.pooled.df;
        dfText = NumberText::plain(r.df);
    }

    // Significance from the exact P at the unrounded d.f. A group of fewer than 2 values has
    // no variance of its own and two groups without spread leave t undefined: no test, and no
    // significance claimed.
    r.undefined = n1 < 2 || n2 < 2 || (sd1 == 0 && sd2 == 0);
    r.p = r.undefined ? kNaN : twoSidedP(r.t, r.exactDf);
    r.level = levelOf(r.p);

    r.text = std::string(r.pooled ? "Student's t-test:"
                                  : "Variance ratio exceeded limit- approximate t-test:") +
             "\r\r  t = " + NumberText::pattern(r.t) + "\r  Significance: " +
             (r.level > 0 ? "P<= " + NumberText::plain(r.level) : std::string("Not significant")) +
             "\r  Degrees of freedom: " + dfText;
    return r;
}
