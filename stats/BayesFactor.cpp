#include "stats/BayesFactor.h"

#include "stats/Distributions.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

// With g ~ inverse gamma(1/2, 1/2) and the effect normal with variance g r^2 given g (a Cauchy
// prior of scale r), and the effective size N = n1 n2 / (n1 + n2), nu = n1 + n2 - 2 d.f.:
//
//   BF10 = integral over g of (1 + N r^2 g)^(-1/2)
//          [(1 + t^2 / ((1 + N r^2 g) nu)) / (1 + t^2 / nu)]^(-(nu + 1) / 2) p(g) dg.
//
// It is integrated over x = log g, where the integrand has features about a unit wide whatever
// t and N, in logarithms throughout: the ratio in brackets is written as
// (1 - s) + s / (1 + N r^2 g) with s = t^2 / (nu + t^2), a sum of two positive terms, so that
// neither a large t nor a large nu costs digits, and t^2 never overflows.

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPriorScale = std::numbers::sqrt2 / 2;

// log(1 + e^z)
double softplus(double z)
{
    return z > 0 ? z + std::log1p(std::exp(-z)) : std::log1p(std::exp(z));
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

private:
    double m_halfDf, m_logNr2, m_logOneMinusS, m_logS;
};

} // namespace

double jzsLogBayesFactor(double t, std::int64_t n1, std::int64_t n2) noexcept
{
    if (std::isnan(t) || n1 < 1 || n2 < 1) return kNaN;
    const double dn1 = static_cast<double>(n1), dn2 = static_cast<double>(n2);
    const double nu = dn1 + dn2 - 2;
    if (!(nu >= 1)) return kNaN;
    if (std::isinf(t)) return std::numeric_limits<double>::infinity();
    try {
        const double logNr2 = -std::log(1 / dn1 + 1 / dn2) + 2 * std::log(kPriorScale);
        const double logT2 = 2 * std::log(std::fabs(t));
        const Integrand f(logT2, nu, logNr2);
        // Below x = -8 the prior is below e^-1490 of its top. Above, the integrand falls at
        // least as e^(-x/2) beyond the larger of 0, -log(N r^2) and the knee where N r^2 g
        // reaches t^2 / nu: 80 past that leaves less than e^-40.
        const double low = -8;
        const double high = std::max({0.0, -logNr2, logT2 - std::log(nu) - logNr2}) + 80;
        // Pieces 2 wide; the largest log integrand at their edges scales the rest. Within a
        // piece the log integrand, with a curvature of about 1 at most, rises less than 1 above
        // its edges, so pieces whose edges are 50 below the top add nothing.
        const int pieces = static_cast<int>(std::ceil((high - low) / 2));
        std::vector<double> edges, atEdges;
        for (int k = 0; k <= pieces; ++k) {
            edges.push_back(low + (high - low) * k / pieces);
            atEdges.push_back(f(edges.back()));
        }
        const double top = *std::max_element(atEdges.begin(), atEdges.end());
        // The log integrand is a difference of terms as large as the top, so the integrand
        // carries a noise of about 1e-16 |top| relative (1e-8 at t = 1e230 on 1e6 d.f., where
        // log BF10 is 5e8), which no tolerance below it can beat.
        const double tolerance =
            std::max(1e-12, 64 * std::numeric_limits<double>::epsilon() * std::fabs(top));
        using Kronrod = boost::math::quadrature::gauss_kronrod<double, 31, quiet::Policy>;
        double sum = 0;
        for (int k = 0; k < pieces; ++k)
            if (std::max(atEdges[k], atEdges[k + 1]) > top - 50)
                sum += Kronrod::integrate([&](double x) { return std::exp(f(x) - top); }, edges[k],
                                          edges[k + 1], 8, tolerance);
        return top + std::log(sum);
    } catch (...) {
        return kNaN;
    }
}
