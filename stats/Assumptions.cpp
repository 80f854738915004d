// SPDX-License-Identifier: GPL-3.0-or-later
// Shapiro-Wilk's W and P by Royston's algorithm, and the Brown-Forsythe test of equal spreads.
#include "stats/Assumptions.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool allFinite(std::span<const double> values)
{
    return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
}

// c[0] + c[1] x + c[2] x^2 + ...
template <std::size_t N> double polynomial(const std::array<double, N>& c, double x)
{
    double sum = 0;
    for (std::size_t i = N; i-- > 0;)
        sum = sum * x + c[i];
    return sum;
}

double normalQuantile(double p)
{
    return -std::numbers::sqrt2 * boost::math::erfc_inv(2 * p, quiet::Policy());
}

double normalUpperTail(double z)
{
    return 0.5 * std::erfc(z / std::numbers::sqrt2);
}

// Royston's coefficients a_1 >= a_2 >= ... for the largest values (the smallest take them
// negated), normalised so that their squares sum to 1 over both halves.
std::vector<double> royston(std::size_t n)
{
    const std::size_t half = n / 2;
    if (n == 3) return {std::numbers::sqrt2 / 2};
    std::vector<double> m(half); // expected normal order statistics, Blom's approximation
    double sumSquares = 0;
    for (std::size_t i = 0; i < half; ++i) {
        m[i] =
            -normalQuantile((static_cast<double>(i + 1) - 0.375) / (static_cast<double>(n) + 0.25));
        sumSquares += m[i] * m[i];
    }
    sumSquares *= 2;
    const double root = std::sqrt(sumSquares);
    const double u = 1 / std::sqrt(static_cast<double>(n));
    // Royston's polynomials for the two largest coefficients.
    const std::array<double, 6> c1 = {0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
    const std::array<double, 6> c2 = {0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
    std::vector<double> a(half);
    a[0] = m[0] / root + polynomial(c1, u);
    std::size_t first = 1;
    double scale;
    if (n > 5) {
        a[1] = m[1] / root + polynomial(c2, u);
        first = 2;
        scale = std::sqrt((sumSquares - 2 * m[0] * m[0] - 2 * m[1] * m[1]) /
                          (1 - 2 * a[0] * a[0] - 2 * a[1] * a[1]));
    } else {
        scale = std::sqrt((sumSquares - 2 * m[0] * m[0]) / (1 - 2 * a[0] * a[0]));
    }
    for (std::size_t i = first; i < half; ++i)
        a[i] = m[i] / scale;
    return a;
}

// Royston's normalising transformation of 1 - W to an upper normal tail.
double shapiroWilkP(double oneMinusW, std::size_t n)
{
    const double dn = static_cast<double>(n);
    if (n == 3) // exact
        return std::max(0.0, 6 / std::numbers::pi *
                                 (std::asin(std::sqrt(1 - oneMinusW)) - std::numbers::pi / 3));
    double y = std::log(oneMinusW), mean, sd;
    if (n <= 11) {
        const double gamma = -2.273 + 0.459 * dn;
        // Beyond the range of the transformation: W so far below 1 that no P is smaller.
        if (y >= gamma) return 1e-99;
        y = -std::log(gamma - y);
        mean = polynomial(std::array<double, 4>{0.544, -0.39978, 0.025054, -6.714e-4}, dn);
        sd =
            std::exp(polynomial(std::array<double, 4>{1.3822, -0.77857, 0.062767, -0.0020322}, dn));
    } else {
        const double x = std::log(dn);
        mean = polynomial(std::array<double, 4>{-1.5861, -0.31082, -0.083751, 0.0038915}, x);
        sd = std::exp(polynomial(std::array<double, 3>{-0.4803, -0.082676, 0.0030302}, x));
    }
    return normalUpperTail((y - mean) / sd);
}

// |x - median| for each value, taken from the middle values themselves: for an even count
// |(x - a) + (x - b)| / 2 with a and b the two middle values, so that the rounding of their
// midpoint never enters (0.1 and 0.7 deviate exactly equally; values near 1e15 keep their
// digits). Halved where a deviation overflows, since F is unchanged by scale.
std::vector<double> deviations(std::span<const double> sorted, std::span<const double> values,
                               bool halved)
{
    const std::size_t half = sorted.size() / 2;
    const double a = sorted[sorted.size() % 2 == 1 ? half : half - 1], b = sorted[half];
    std::vector<double> d;
    for (const double x : values)
        d.push_back(halved ? std::fabs((x / 2 - a / 2) / 2 + (x / 2 - b / 2) / 2)
                           : std::fabs(((x - a) + (x - b)) / 2));
    return d;
}

// Every value deviates from the median by the same amount, whatever the rounding: the values
// are all equal, or (an even count) all equal one of the two middle values, as in any group
// of two.
bool equalDeviations(std::span<const double> sorted)
{
    const std::size_t n = sorted.size(), half = n / 2;
    if (n % 2 == 1) return sorted.front() == sorted.back();
    return sorted.front() == sorted[half - 1] && sorted[half] == sorted.back();
}

} // namespace

ShapiroWilk shapiroWilk(std::span<const double> values) noexcept
{
    ShapiroWilk r;
    r.w = r.p = kNaN;
    const std::size_t n = values.size();
    if (n < 3 || n > 5000) return r;
    if (!allFinite(values)) {
        r.status = ShapiroWilk::Status::NotFinite;
        return r;
    }
    try {
        std::vector<double> x(values.begin(), values.end());
        std::sort(x.begin(), x.end());
        const double lowest = x.front();
        if (lowest == x.back()) {
            r.status = ShapiroWilk::Status::AllEqual;
            return r;
        }
        // W does not change with location and scale: the values are put on [0, 1] so that no
        // sum or square overflows, halved first where the range itself would.
        const bool halve = std::isinf(x.back() - lowest);
        const double range = halve ? x.back() / 2 - lowest / 2 : x.back() - lowest;
        for (double& v : x)
            v = (halve ? v / 2 - lowest / 2 : v - lowest) / range;

        // W as the squared correlation of the values with the coefficients, kept as 1 - W
        // so that W close to 1 (large samples) keeps its digits.
        const std::vector<double> a = royston(n);
        const std::size_t half = n / 2;
        double mean = 0;
        for (const double v : x)
            mean += v;
        mean /= static_cast<double>(n);
        double ssa = 0, ssx = 0, sax = 0; // the coefficients' mean is 0: they are antisymmetric
        for (std::size_t i = 0; i < n; ++i) {
            const double c = i < half ? -a[i] : i >= n - half ? a[n - 1 - i] : 0;
            const double dx = x[i] - mean;
            ssa += c * c;
            ssx += dx * dx;
            sax += c * dx;
        }
        const double root = std::sqrt(ssa * ssx);
        const double oneMinusW = std::max(0.0, (root - sax) * (root + sax) / (ssa * ssx));
        r.w = 1 - oneMinusW;
        r.p = std::min(1.0, shapiroWilkP(oneMinusW, n));
        r.status = ShapiroWilk::Status::Done;
    } catch (...) {
        r.w = r.p = kNaN;
    }
    return r;
}

BrownForsythe brownForsythe(std::span<const double> group1, std::span<const double> group2) noexcept
{
    BrownForsythe r{kNaN, kNaN, kNaN};
    const std::size_t n1 = group1.size(), n2 = group2.size();
    if (n1 == 0 || n2 == 0 || n1 + n2 < 3 || !allFinite(group1) || !allFinite(group2)) return r;
    try {
        std::vector<double> sorted1(group1.begin(), group1.end()),
            sorted2(group2.begin(), group2.end());
        std::sort(sorted1.begin(), sorted1.end());
        std::sort(sorted2.begin(), sorted2.end());
        // Deviations that cannot vary within the groups leave no F, however they round.
        if (equalDeviations(sorted1) && equalDeviations(sorted2)) return r;
        std::vector<double> z1 = deviations(sorted1, group1, false),
                            z2 = deviations(sorted2, group2, false);
        auto overflowed = [](const std::vector<double>& z) {
            return std::any_of(z.begin(), z.end(), [](double d) { return std::isinf(d); });
        };
        if (overflowed(z1) || overflowed(z2)) {
            z1 = deviations(sorted1, group1, true);
            z2 = deviations(sorted2, group2, true);
        }
        // On the scale of the largest deviation, so that no square overflows.
        const double largest = std::max(*std::max_element(z1.begin(), z1.end()),
                                        *std::max_element(z2.begin(), z2.end()));
        if (!(largest > 0)) return r; // every value at its group's median
        auto meanAndSquares = [largest](std::vector<double>& z, double& mean, double& squares) {
            mean = 0;
            for (double& d : z)
                mean += d /= largest;
            mean /= static_cast<double>(z.size());
            squares = 0;
            for (const double d : z)
                squares += (d - mean) * (d - mean);
        };
        double mean1, mean2, within1, within2;
        meanAndSquares(z1, mean1, within1);
        meanAndSquares(z2, mean2, within2);
        const double dn1 = static_cast<double>(n1), dn2 = static_cast<double>(n2);
        const double between = dn1 * dn2 / (dn1 + dn2) * (mean1 - mean2) * (mean1 - mean2);
        // F weighs the difference of the mean deviations against their spread within the
        // groups; without that spread (always so in groups of 2) there is no F.
        if (!(within1 + within2 > 0)) return r;
        r.df2 = dn1 + dn2 - 2;
        r.f = r.df2 * between / (within1 + within2);
        // A spread within the groups so small against the one between them that F overflows.
        r.p = std::isinf(r.f) ? 0 : quiet::guarded([&] {
            return boost::math::cdf(boost::math::complement(quiet::FisherF(1, r.df2), r.f));
        });
    } catch (...) {
        r = {kNaN, kNaN, kNaN};
    }
    return r;
}
