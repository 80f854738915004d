// SPDX-License-Identifier: GPL-3.0-or-later
// The JZS Bayes factor integrated numerically, in logarithms so that it never overflows.
#include "stats/BayesFactor.h"

#include "stats/Distributions.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

// With g ~ inverse gamma(1/2, 1/2) and the effect normal with variance g r^2 given g (a Cauchy
// prior of scale r), and the effective size N = n1 n2 / (n1 + n2), nu = n1 + n2 - 2 d.f. (for
// one sample or pairs, N = n and nu = n - 1):
//
//   BF10 = integral over g of (1 + N r^2 g)^(-1/2)
//          [(1 + t^2 / ((1 + N r^2 g) nu)) / (1 + t^2 / nu)]^(-(nu + 1) / 2) p(g) dg.
//
// It is integrated over x = log g, where the integrand has features about a unit wide whatever
// t and N, in logarithms throughout: the ratio in brackets is written as
// (1 - s) + s / (1 + N r^2 g) with s = t^2 / (nu + t^2), a sum of two positive terms, so that
// neither a large t nor a large nu costs digits, and t^2 never overflows.
//
// The log integrand can be huge (5e8 at t = 1e230 on 1e6 d.f., 2.5e19 at t = 6e166 on 7e16
// d.f.), far beyond the digits of its changes that shape the integral. So the integrand is taken
// relative to its value at a point near its top, each term as a difference computed directly:
// only that one value carries the rounding of the large numbers, and it only shifts log BF10.

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPriorScale = std::numbers::sqrt2 / 2;

// log(1 + e^z)
double softplus(double z)
{
    return z > 0 ? z + std::log1p(std::exp(-z)) : std::log1p(std::exp(z));
}

// softplus(a) - softplus(b), without losing the difference to the size of a and b.
double softplusChange(double a, double b)
{
    if (a > 0 && b > 0) return (a - b) + (std::log1p(std::exp(-a)) - std::log1p(std::exp(-b)));
    return softplus(a) - softplus(b);
}

// log(e^a + e^b)
double logSum(double a, double b)
{
    const double high = std::max(a, b), low = std::min(a, b);
    if (high == -std::numeric_limits<double>::infinity()) return high;
    return high + std::log1p(std::exp(low - high));
}

class Integrand {
public:
    Integrand(double logT2, double nu, double logNr2)
        : m_halfDf((nu + 1) / 2)
        , m_logNr2(logNr2)
        , m_logOneMinusS(-softplus(logT2 - std::log(nu)))
        , m_logS(-softplus(std::log(nu) - logT2))
    {
    }

    // log of the integrand over x = log g
    double operator()(double x) const
    {
        const double logA = softplus(m_logNr2 + x); // log(1 + N r^2 g)
        const double ratio = logSum(m_logOneMinusS, m_logS - logA);
        const double prior = -x / 2 - std::exp(-x) / 2 - 0.5 * std::log(2 * std::numbers::pi);
        return -logA / 2 - m_halfDf * ratio + prior;
    }

    // The log integrand at x less that at from. The ratio's change is
    // log((1 - w) + w (1 + N r^2 e^from) / (1 + N r^2 e^x)), w the share of its second term at
    // from: a sum of two positive terms again.
    double change(double x, double from) const
    {
        const double logAChange = softplusChange(m_logNr2 + x, m_logNr2 + from);
        const double second = m_logS - softplus(m_logNr2 + from) - m_logOneMinusS;
        const double ratio = logSum(-softplus(second), -softplus(-second) - logAChange);
        // e^-x - e^-from, through expm1 where the two are close
        const double exponentials =
            from - x > 1 ? std::exp(-x) - std::exp(-from) : std::exp(-from) * std::expm1(from - x);
        const double prior = -(x - from) / 2 - exponentials / 2;
        return -logAChange / 2 - m_halfDf * ratio + prior;
    }

private:
    double m_halfDf, m_logNr2, m_logOneMinusS, m_logS;
};

} // namespace

namespace {

// The integral above for the effective size N (log N given) on nu d.f.
double logBayesFactor(double t, double logN, double nu) noexcept
{
    if (std::isinf(t)) return std::numeric_limits<double>::infinity();
    try {
        const double logNr2 = logN + 2 * std::log(kPriorScale);
        const double logT2 = 2 * std::log(std::fabs(t));
        const Integrand f(logT2, nu, logNr2);
        // Below x = -8 the prior is below e^-1490 of its top. Above, the integrand falls at
        // least as e^(-x/2) beyond the larger of 0, -log(N r^2) and the knee where N r^2 g
        // reaches t^2 / nu: 80 past that leaves less than e^-40.
        const double low = -8;
        const double high = std::max({0.0, -logNr2, logT2 - std::log(nu) - logNr2}) + 80;
        // Pieces 2 wide. The top edge by the log integrand itself, then again by the changes
        // from there, which are exact enough to find it where the first were not; the changes
        // from that edge make the integrand.
        const int pieces = static_cast<int>(std::ceil((high - low) / 2));
        std::vector<double> edges, atEdges;
        for (int k = 0; k <= pieces; ++k) {
            edges.push_back(low + (high - low) * k / pieces);
            atEdges.push_back(f(edges.back()));
        }
        double from = edges[std::max_element(atEdges.begin(), atEdges.end()) - atEdges.begin()];
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k <= pieces; ++k)
                atEdges[k] = f.change(edges[k], from);
            if (pass == 0)
                from = edges[std::max_element(atEdges.begin(), atEdges.end()) - atEdges.begin()];
        }
        const double top = *std::max_element(atEdges.begin(), atEdges.end());
        // Within a piece the log integrand, with a curvature of about 1 at most, rises less than
        // 1 above its edges, so pieces whose edges are 50 below the top add nothing.
        using Kronrod = boost::math::quadrature::gauss_kronrod<double, 31, quiet::Policy>;
        double sum = 0;
        for (int k = 0; k < pieces; ++k)
            if (std::max(atEdges[k], atEdges[k + 1]) > top - 50)
                sum +=
                    Kronrod::integrate([&](double x) { return std::exp(f.change(x, from) - top); },
                                       edges[k], edges[k + 1], 8, 1e-12);
        return f(from) + top + std::log(sum);
    } catch (...) {
        return kNaN;
    }
}
} // namespace

double jzsLogBayesFactor(double t, std::int64_t n1, std::int64_t n2) noexcept
{
    if (std::isnan(t) || n1 < 1 || n2 < 1) return kNaN;
    const double dn1 = static_cast<double>(n1), dn2 = static_cast<double>(n2);
    const double nu = dn1 + dn2 - 2;
    if (!(nu >= 1)) return kNaN;
    return logBayesFactor(t, -std::log(1 / dn1 + 1 / dn2), nu);
}

double jzsLogBayesFactorOneSample(double t, std::int64_t n) noexcept
{
    if (std::isnan(t) || n < 2) return kNaN;
    const double dn = static_cast<double>(n);
    return logBayesFactor(t, std::log(dn), dn - 1);
}
