// SPDX-License-Identifier: GPL-3.0-or-later
// The noncentral t distribution inverted by numerical integration, for any t and d.f.
#include "stats/NoncentralT.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

// With T = (Z + delta) / S, Z standard normal and S = sqrt(chi2(df) / df) independent, the
// noncentral t cdf at the observed t is P(T <= t) = P(Y >= delta) for Y = t S - Z. The bounds of
// the interval are therefore the 2.5 % and 97.5 % quantiles of Y, and the cdf of Y is the
// integral F(y) = E[Phi(y - t S)] over the density of S, which fixed Gauss-Legendre panels
// evaluate closely enough for bounds good to 3e-14 of themselves, or of t where a bound is near
// 0 (checked against mpmath at 50 digits on 223 cases, |t| from 1e-3 to 1e9 and 1 to 2e18 d.f.;
// median error 3e-16), in a few milliseconds for every t and df. This replaces the series of the
// exact noncentral t, which fails (throws, or loses digits and takes seconds) once |t| passes
// about 1e4.
//
// y is carried in units of t as an offset from 1 (v = y / t - 1), so no product overflows. Where
// Phi falls from 1 to 0 within a panel of S (t sd(S) large), the integral is split at v +- 9 / t:
// below, Phi is 1 and the integral is the cdf of S, taken from the summed panels; across, panels
// of width 1 / t. S, too, is carried as its offset from 1 and its density written with log1p, so
// that both keep their digits at 1e12 d.f. and beyond (Boost's incomplete gamma takes
// milliseconds and loses digits there).
// Far out (df beyond 1e15, where S has a spread below 2e-8) S is so close to normal that Y is
// taken as normal with the exact mean and spread of t S - Z: the skewness of S is below 1e-7 and
// the bounds move by less than their rounding (checked up to 2e18 d.f.). This normal
// approximation is the only one made.

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTail = 1e-20; // mass of S left out at each end
constexpr double kStep = 9;     // Phi(-9) < 1e-18
constexpr int kNodes = 10;
const double kZ = 1.959963984540054; // upper 2.5 % point of the normal
// Below this t the bounds are those of t = 0 shifted by t times the mean of S.
constexpr double kTinyT = 1e-20;

using Legendre = boost::math::quadrature::gauss<double, kNodes>;

// Visits the nodes and weights of one Gauss-Legendre panel on [a, b].
template <class Visit> void panel(double a, double b, Visit visit)
{
    const auto& x = Legendre::abscissa();
    const auto& w = Legendre::weights();
    const double half = (b - a) / 2, mid = (a + b) / 2;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == 0) {
            visit(mid, half * w[i]);
        } else {
            visit(mid - half * x[i], half * w[i]);
            visit(mid + half * x[i], half * w[i]);
        }
    }
}

// ceil(x) within [low, high]; low for NaN.
int panelCount(double x, int low, int high)
{
    if (!(x > low)) return low;
    return x < high ? static_cast<int>(std::ceil(x)) : high;
}

double normalCdf(double x)
{
    return 0.5 * std::erfc(-x * std::numbers::sqrt2 / 2);
}

// log Gamma(a) - (a - 1/2) log a + a - log(2 pi) / 2, Stirling's remainder. Its series is taken
// to the term in a^-13: cut after a^-7, it is off by 8e-13 at a = 10, which puts errors of 1e-12
// into the bounds at 20 to 30 d.f.
double stirlingRemainder(double a)
{
    if (a < 10) return std::lgamma(a) - (a - 0.5) * std::log(a) + a - 0.5 * std::log(2 * M_PI);
    const double r = 1 / (a * a);
    return (1.0 / 12 -
            r * (1.0 / 360 -
                 r * (1.0 / 1260 -
                      r * (1.0 / 1680 - r * (1.0 / 1188 - r * (691.0 / 360360 - r / 156)))))) /
           a;
}

// S = sqrt(chi2(df) / df): its density, mean, spread and the range that holds all but 2e-20 of
// it, with Gauss-Legendre panels over that range and the mass below each panel. S is carried as
// its offset e = S - 1 from 1: as a double, S itself is spaced 1.1e-16 apart near 1, which at
// 1e14 d.f. (spread 7e-8) moved the nodes by 1e-9 of the spread and left the bounds 9 digits.
class ChiScale {
public:
    explicit ChiScale(double nu)
        : m_a(nu / 2)
        , m_logPeak(0.5 * std::log(nu / M_PI) - stirlingRemainder(nu / 2))
    {
        const quiet::Policy policy;
        const double m = std::sqrt(2 / nu) / boost::math::tgamma_delta_ratio(m_a, 0.5, policy);
        mean = m - 1;
        sd = nu > 100 ? std::sqrt((1 - 1 / (4 * nu)) / (2 * nu)) : std::sqrt(1 - m * m);
        if (nu > 200) {
            low = mean - 14 * sd;
            high = mean + 14 * sd;
        } else {
            low = std::sqrt(boost::math::gamma_p_inv(m_a, kTail, policy) / m_a) - 1;
            high = std::sqrt(boost::math::gamma_q_inv(m_a, kTail, policy) / m_a) - 1;
        }
        const int panels = panelCount(2 * (high - low) / sd, 8, 400);
        m_width = (high - low) / panels;
        double below = 0;
        for (int k = 0; k < panels; ++k) {
            m_below.push_back(below);
            panel(edge(k), edge(k + 1), [&](double e, double w) {
                m_nodes.push_back({e, w * density(e)});
                below += m_nodes.back()[1];
            });
        }
        m_below.push_back(below);
    }

    // The density of S at 1 + e.
    double density(double e) const
    {
        if (!(e > -1)) return 0;
        return std::exp(m_logPeak - std::log1p(e) +
                        m_a * (2 * boost::math::log1pmx(e, quiet::Policy()) - e * e));
    }

    // P(S - 1 <= e) from the panels below e and one panel up to e.
    double cdf(double e) const
    {
        if (!(e > low)) return 0;
        if (e >= high) return m_below.back();
        const auto k = std::min(static_cast<std::size_t>((e - low) / m_width), m_below.size() - 2);
        double sum = m_below[k];
        panel(edge(static_cast<int>(k)), e, [&](double x, double w) { sum += w * density(x); });
        return sum;
    }

    // E[Phi(t (v - (S - 1)))].
    double expectedPhi(double t, double v) const
    {
        if (t * m_width <= 1) {
            double sum = 0;
            for (const auto& [e, c] : m_nodes)
                sum += c * normalCdf(t * (v - e));
            return sum;
        }
        // Phi is 1 below v - 9 / t and 0 above v + 9 / t.
        const double a = std::max(low, v - kStep / t), b = std::min(high, v + kStep / t);
        double sum = cdf(a);
        if (b > a) {
            const int panels = panelCount((b - a) * t, 1, 2 * static_cast<int>(kStep));
            for (int k = 0; k < panels; ++k)
                panel(a + (b - a) * k / panels, a + (b - a) * (k + 1) / panels,
                      [&](double e, double w) { sum += w * density(e) * normalCdf(t * (v - e)); });
        }
        return sum;
    }

    // Offsets from 1: of the mean, of the range; the spread.
    double mean = 0, sd = 0, low = 0, high = 0;

private:
    double edge(int k) const { return low + k * m_width; }

    double m_a;
    double m_logPeak;
    double m_width = 0;
    std::vector<std::array<double, 2>> m_nodes; // offset, weight times density
    std::vector<double> m_below;                // mass below each panel edge
};

// The quantile of an increasing cdf, from a start value and a scale of the spread.
template <class Cdf> double quantile(Cdf cdf, double p, double start, double spread)
{
    double a = start - 2 * spread, b = start + 2 * spread;
    double fa = cdf(a) - p, fb = cdf(b) - p;
    for (int i = 0; i < 60 && fa > 0; ++i) {
        b = a;
        fb = fa;
        a -= spread * std::ldexp(4.0, i);
        fa = cdf(a) - p;
    }
    for (int i = 0; i < 60 && fb < 0; ++i) {
        a = b;
        fa = fb;
        b += spread * std::ldexp(4.0, i);
        fb = cdf(b) - p;
    }
    if (!(fa <= 0 && fb >= 0)) return kNaN;
    if (fa == 0) return a;
    if (fb == 0) return b;
    auto close = [spread](double x, double y) {
        return std::fabs(x - y) <= 4e-16 * std::max(std::fabs(x), std::fabs(y)) + 1e-14 * spread;
    };
    std::uintmax_t iterations = 100;
    const auto root = boost::math::tools::toms748_solve([&](double x) { return cdf(x) - p; }, a, b,
                                                        fa, fb, close, iterations, quiet::Policy());
    return (root.first + root.second) / 2;
}

// The upper point of the normal beyond which lies the share.
double upperPoint(double share)
{
    if (share == 0.025) return kZ;
    return std::numbers::sqrt2 * boost::math::erfc_inv(2 * share, quiet::Policy());
}

// The lowTail and 1 - highTail quantiles of Y = t S - Z for t > 0, divided by t; a tail of 0
// gives an infinite bound.
NoncentralityBounds quantilesOverT(double t, double df, double lowTail, double highTail)
{
    const double inf = std::numeric_limits<double>::infinity();
    const ChiScale s(df);
    const double spread = std::hypot(1 / t, s.sd);
    const double zLow = lowTail > 0 ? upperPoint(lowTail) : inf;
    const double zHigh = highTail > 0 ? upperPoint(highTail) : inf;
    if (df > 1e15) return {1 + (s.mean - zLow * spread), 1 + (s.mean + zHigh * spread)};
    auto cdf = [&](double v) { return s.expectedPhi(t, v); }; // P(Y / t - 1 <= v)
    return {lowTail > 0 ? 1 + quantile(cdf, lowTail, s.mean - zLow * spread, spread) : -inf,
            highTail > 0 ? 1 + quantile(cdf, 1 - highTail, s.mean + zHigh * spread, spread) : inf};
}

} // namespace

NoncentralityBounds noncentralityInterval(double d, double unit, double df) noexcept
{
    return noncentralityInterval(d, unit, df, 0.025, 0.025);
}

NoncentralityBounds noncentralityInterval(double d, double unit, double df, double lowTail,
                                          double highTail) noexcept
{
    if (!std::isfinite(d) || !(unit > 0) || !(df > 0) || !std::isfinite(df)) return {kNaN, kNaN};
    if (!(lowTail >= 0 && lowTail < 0.5 && highTail >= 0 && highTail < 0.5)) return {kNaN, kNaN};
    const double inf = std::numeric_limits<double>::infinity();
    if (d == 0)
        return {lowTail > 0 ? -upperPoint(lowTail) * unit : -inf,
                highTail > 0 ? upperPoint(highTail) * unit : inf};
    try {
        const double t = std::fabs(d) / unit;
        // For d below 0 the interval of |d| mirrored, its tails exchanged.
        const double low = d > 0 ? lowTail : highTail, high = d > 0 ? highTail : lowTail;
        if (t < kTinyT) {
            // Y = t S - Z is -Z shifted by t E[S]: its spread grows by t^2 Var(S) / 2, far
            // below the rounding of the bounds, while the bounds over t would overflow.
            const double shift = t * (1 + ChiScale(df).mean);
            NoncentralityBounds b{low > 0 ? (shift - upperPoint(low)) * unit : -inf,
                                  high > 0 ? (shift + upperPoint(high)) * unit : inf};
            if (d < 0) b = {-b.high, -b.low};
            return b;
        }
        const NoncentralityBounds q = quantilesOverT(t, df, low, high);
        NoncentralityBounds b{q.low * std::fabs(d), q.high * std::fabs(d)};
        if (d < 0) b = {-b.high, -b.low};
        return b;
    } catch (...) {
        return {kNaN, kNaN};
    }
}

double noncentralTAbove(double c, double delta, double df) noexcept
{
    if (!(c > 0) || !(df > 0) || std::isnan(delta)) return kNaN;
    if (std::isinf(delta) || std::isinf(c)) return std::isinf(delta) ? (delta > 0 ? 1 : 0) : 0;
    if (df > 1e15 || !std::isfinite(df)) return normalCdf(delta - c);
    try {
        const ChiScale s(df);
        return std::min(1.0, s.expectedPhi(c, delta / c - 1));
    } catch (...) {
        return kNaN;
    }
}

double noncentralTBeyond(double c, double delta, double df) noexcept
{
    if (!(c > 0) || !(df > 0) || std::isnan(delta)) return kNaN;
    if (std::isinf(delta) || std::isinf(c)) return std::isinf(delta) ? 1 : 0;
    // With T = (Z + delta) / S: P(T > c) = E[Phi(delta - c S)] and P(T < -c) =
    // E[Phi(-delta - c S)], each E[Phi(c (u - S))]. Far out S is a point (see above).
    if (df > 1e15 || !std::isfinite(df)) return normalCdf(delta - c) + normalCdf(-delta - c);
    try {
        const ChiScale s(df);
        // expectedPhi takes its point as an offset from 1, as it carries S.
        return std::min(1.0, s.expectedPhi(c, delta / c - 1) + s.expectedPhi(c, -delta / c - 1));
    } catch (...) {
        return kNaN;
    }
}
