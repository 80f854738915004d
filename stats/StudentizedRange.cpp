// SPDX-License-Identifier: GPL-3.0-or-later
// The studentized range's P and quantile by numerical integration.
#include "stats/StudentizedRange.h"

#include "stats/Distributions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kLogSqrt2Pi = 0.5 * std::log(2 * std::numbers::pi);

// The width of a piece of w and the degree of its Chebyshev series.
constexpr double kPieceWidth = 1;
constexpr int kDegree = 18;
// Beyond this w, G(w) is below e^-1500: the range is never wider.
constexpr double kWidestRange = 80;

double logNormalDensity(double x)
{
    return -x * x / 2 - kLogSqrt2Pi;
}

// log Phi(x), with its digits in both tails.
double logNormalCdf(double x)
{
    if (x > 5) return std::log1p(-0.5 * std::erfc(x / std::numbers::sqrt2));
    if (x > -30) return std::log(0.5 * std::erfc(-x / std::numbers::sqrt2));
    // Mills' ratio: Phi(x) = phi(x) / |x| (1 - 1/x^2 + 3/x^4 - ...)
    const double r = 1 / (x * x);
    const double series =
        1 - r * (1 - 3 * r * (1 - 5 * r * (1 - 7 * r * (1 - 9 * r * (1 - 11 * r)))));
    return logNormalDensity(x) - std::log(-x) + std::log(series);
}

// log(e^a - e^b), a > b
double logDifference(double a, double b)
{
    if (b == -kInf) return a;
    return a + std::log(-std::expm1(b - a));
}

// Gauss-Legendre nodes and weights on [-1, 1].
using Rule20 = boost::math::quadrature::gauss<double, 20>;
using Rule10 = boost::math::quadrature::gauss<double, 10>;

template <class Rule, class F> void forEachNode(F f)
{
    const auto& x = Rule::abscissa();
    const auto& w = Rule::weights();
    // Boost keeps the non-negative half; an odd count has 0 first.
    for (std::size_t i = 0; i < x.size(); ++i) {
        f(x[i], w[i]);
        if (x[i] != 0) f(-x[i], w[i]);
    }
}

// log of the integral of e^L over the line, L unimodal with its top near guess and features
// about scale wide. The top is found first; pieces of about the width of the peak are then
// laid out from it both ways until the integrand has fallen e^-42 below the top.
template <class L> double logIntegral(const L& logf, double guess, double scale)
{
    auto value = [&](double x) {
        const double v = logf(x);
        return std::isnan(v) ? -kInf : v;
    };
    // Bracket the top by walking uphill with growing steps.
    double b = guess, fb = value(b);
    double step = scale;
    double fUp = value(b + step), fDown = value(b - step);
    if (fDown > fb && fDown > fUp) step = -step;
    double a = b - step, fa = value(a);
    double c = b + step, fc = value(c);
    for (int i = 0; i < 200 && fc > fb; ++i) {
        a = b;
        fa = fb;
        b = c;
        fb = fc;
        step *= 1.6;
        c = b + step;
        fc = value(c);
    }
    if (fa > fb) { // the walk never went uphill: the top is on a's side of the start
        a = b - 2 * step;
    }
    double low = std::min(a, c), high = std::max(a, c);
    // Golden section down to a hundredth of the scale.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
    double f1 = value(x1), f2 = value(x2);
    for (int i = 0; i < 100 && high - low > 0.01 * scale; ++i) {
        if (f1 < f2) {
            low = x1;
            x1 = x2;
            f1 = f2;
            x2 = low + ratio * (high - low);
            f2 = value(x2);
        } else {
            high = x2;
            x2 = x1;
            f2 = f1;
            x1 = high - ratio * (high - low);
            f1 = value(x1);
        }
    }
    const double top = f1 > f2 ? x1 : x2;
    const double fTop = std::max(f1, f2);
    if (fTop == -kInf) return -kInf;
    if (fTop == kInf) return kInf;
    // The width of the peak from its curvature.
    const double h = 0.1 * scale;
    const double curvature = -(value(top + h) - 2 * fTop + value(top - h)) / (h * h);
    double width = curvature > 0 ? 3 / std::sqrt(curvature) : scale;
    width = std::clamp(width, 0.02 * scale, 3 * scale);

    double sum = 0;
    auto piece = [&](double from, double to) {
        const double mid = (from + to) / 2, half = (to - from) / 2;
        double s = 0;
        forEachNode<Rule20>(
            [&](double x, double w) { s += w * std::exp(value(mid + half * x) - fTop); });
        return s * std::fabs(half);
    };
    for (const double direction : {1.0, -1.0}) {
        double from = top, w = width;
        for (int i = 0; i < 400; ++i) {
            const double to = from + direction * w;
            sum += piece(from, to);
            const double edge = value(to);
            if (edge < fTop - 38) break;
            if (edge < fTop - 4) w *= 1.3; // the tails are smooth: wider pieces
            from = to;
        }
    }
    return fTop + std::log(sum);
}

// log(W(w) / w^m) (lower) or log G(w), m = k - 1, as an integral over the smallest of the k
// values... written with z the largest value: W(w) = k integral phi(z) (Phi(z) - Phi(z-w))^m.
double logRangeDirect(double w, int k, bool lower)
{
    const double m = k - 1;
    const double logK = std::log(static_cast<double>(k));
    if (lower) {
        const double logW = std::log(w);
        auto logf = [&](double z) {
            double logF; // log((Phi(z) - Phi(z - w)) / w)
            if (w <= 1) {
                // The mean of phi over [z - w, z], which keeps its digits however narrow.
                std::array<double, 10> logs{};
                std::array<double, 10> weights{};
                std::size_t n = 0;
                forEachNode<Rule10>([&](double x, double wt) {
                    logs[n] = logNormalDensity(z - w / 2 + w / 2 * x);
                    weights[n++] = wt / 2;
                });
                const double most = *std::max_element(logs.begin(), logs.end());
                double s = 0;
                for (std::size_t i = 0; i < n; ++i)
                    s += weights[i] * std::exp(logs[i] - most);
                logF = most + std::log(s);
            } else if (z - w / 2 > 0) { // the upper tails: Q(z - w) - Q(z)
                logF = logDifference(logNormalCdf(w - z), logNormalCdf(-z)) - logW;
            } else {
                logF = logDifference(logNormalCdf(z), logNormalCdf(z - w)) - logW;
            }
            return logK + logNormalDensity(z) + m * logF;
        };
        return logIntegral(logf, w / 2 + std::sqrt(std::log(static_cast<double>(k))) / 2,
                           1 / std::sqrt(static_cast<double>(k)));
    }
    auto logf = [&](double z) {
        const double logPhiZ = logNormalCdf(z);
        const double r = std::exp(logNormalCdf(z - w) - logPhiZ);
        // Phi(z)^m - (Phi(z) - Phi(z - w))^m = Phi(z)^m (1 - (1 - r)^m)
        const double part = -std::expm1(m * std::log1p(-r));
        return logK + logNormalDensity(z) + m * logPhiZ + std::log(part);
    };
    return logIntegral(logf, w / 2 + std::sqrt(std::log(static_cast<double>(k))), 0.5);
}

// e^-a Gamma(a) a^(1/2 - a) (2 pi)^(-1/2), the remainder of Stirling's formula, as a logarithm.
double stirlingRemainder(double a)
{
    if (a < 15) return std::lgamma(a) - (a - 0.5) * std::log(a) + a - kLogSqrt2Pi;
    const double r = 1 / (a * a);
    return (1.0 / 12 - r * (1.0 / 360 - r * (1.0 / 1260 - r * (1.0 / 1680 - r / 1188)))) / a;
}

} // namespace

StudentizedRange::StudentizedRange(int k)
    : m_k(k)
{
}

const StudentizedRange::Piece& StudentizedRange::piece(int index) const
{
    auto found = m_pieces.find(index);
    if (found != m_pieces.end()) return found->second;
    Piece p;
    const double from = index * kPieceWidth;
    const double mid = from + kPieceWidth / 2;
    p.lower = logRangeDirect(mid, m_k, false) > std::log(0.5);
    // Chebyshev interpolation at the points of the first kind, never at w = 0.
    constexpr int n = kDegree + 1;
    std::array<double, n> values{};
    for (int j = 0; j < n; ++j) {
        const double x = std::cos(std::numbers::pi * (j + 0.5) / n);
        values[j] = logRangeDirect(mid + x * kPieceWidth / 2, m_k, p.lower);
    }
    p.coefficients.resize(n);
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < n; ++j)
            s += values[j] * std::cos(std::numbers::pi * i * (j + 0.5) / n);
        p.coefficients[i] = 2.0 / n * s;
    }
    p.coefficients[0] /= 2;
    return m_pieces.emplace(index, std::move(p)).first->second;
}

double StudentizedRange::logRange(double w, bool upperTail) const
{
    if (w <= 0) return upperTail ? 0 : -kInf;
    if (w > kWidestRange) return upperTail ? -w * w / 4 : 0;
    const int index = static_cast<int>(w / kPieceWidth);
    const Piece& p = piece(index);
    const double x = (w - (index + 0.5) * kPieceWidth) / (kPieceWidth / 2);
    // Clenshaw's recurrence
    double b1 = 0, b2 = 0;
    for (std::size_t i = p.coefficients.size(); i-- > 1;) {
        const double b0 = 2 * x * b1 - b2 + p.coefficients[i];
        b2 = b1;
        b1 = b0;
    }
    const double c = x * b1 - b2 + p.coefficients[0];
    if (p.lower) {
        const double logW = c + (m_k - 1) * std::log(w);
        return upperTail ? std::log(-std::expm1(logW)) : logW;
    }
    return upperTail ? c : std::log(-std::expm1(c));
}

double StudentizedRange::logTail(double q, double df, bool upperTail) const
{
    if (q <= 0) return upperTail ? 0 : -kInf;
    if (q == kInf) return upperTail ? -kInf : 0;
    // s = e^t, t = u sigma: the density of t peaks at 0 with the width sigma.
    const double sigma = 1 / std::sqrt(2 * df);
    const double a = df / 2;
    const double normaliser = std::numbers::ln2 + 0.5 * std::log(a) - kLogSqrt2Pi -
                              stirlingRemainder(a) + std::log(sigma);
    auto logf = [&](double u) {
        const double t = u * sigma;
        const double density = normaliser + df * (t - std::expm1(2 * t) / 2);
        if (density == -kInf || std::isnan(density)) return -kInf;
        return density + logRange(q * std::exp(t), upperTail);
    };
    return logIntegral(logf, 0, 1);
}

double StudentizedRange::cdf(double q, double df) const noexcept
{
    if (std::isnan(q) || std::isnan(df) || m_k < 2 || !(df > 0)) return kNaN;
    try {
        const double lower = logTail(q, df, false);
        if (lower > std::log(0.5)) return -std::expm1(logTail(q, df, true));
        return std::exp(lower);
    } catch (...) {
        return kNaN;
    }
}

double StudentizedRange::upper(double q, double df) const noexcept
{
    if (std::isnan(q) || std::isnan(df) || m_k < 2 || !(df > 0)) return kNaN;
    try {
        const double up = logTail(q, df, true);
        if (up > std::log(0.5)) return -std::expm1(logTail(q, df, false));
        return std::exp(up);
    } catch (...) {
        return kNaN;
    }
}

double StudentizedRange::quantile(double p, double df) const noexcept
{
    if (std::isnan(p) || !(p > 0 && p < 1)) return kNaN;
    return p > 0.5 ? tailQuantile(std::log1p(-p), df, true) : tailQuantile(std::log(p), df, false);
}

double StudentizedRange::upperQuantile(double p, double df) const noexcept
{
    if (std::isnan(p) || !(p > 0 && p < 1)) return kNaN;
    return p > 0.5 ? tailQuantile(std::log1p(-p), df, false) : tailQuantile(std::log(p), df, true);
}

double StudentizedRange::tailQuantile(double target, double df, bool upperTail) const noexcept
{
    if (std::isnan(df) || m_k < 2 || !(df > 0)) return kNaN;
    try {
        // In log q, on the logarithm of the tail, which falls steadily either way.
        auto gap = [&](double logQ) {
            const double v = logTail(std::exp(logQ), df, upperTail) - target;
            return upperTail ? v : -v;
        };
        double low = 0, high = 0;
        double gLow = gap(low), gHigh = gLow;
        if (gLow > 0) {
            for (int i = 0; i < 200 && gHigh > 0; ++i) {
                low = high;
                gLow = gHigh;
                high += 0.5;
                gHigh = gap(high);
            }
        } else {
            for (int i = 0; i < 200 && gLow < 0; ++i) {
                high = low;
                gHigh = gLow;
                low -= 0.5;
                gLow = gap(low);
            }
        }
        if (!(gLow >= 0 && gHigh <= 0)) return kNaN;
        std::uintmax_t iterations = 100;
        const auto root = boost::math::tools::toms748_solve(
            gap, low, high, gLow, gHigh, boost::math::tools::eps_tolerance<double>(52), iterations,
            quiet::Policy());
        return std::exp((root.first + root.second) / 2);
    } catch (...) {
        return kNaN;
    }
}

double studentizedRangeCdf(double q, int k, double df) noexcept
{
    return StudentizedRange(k).cdf(q, df);
}

double studentizedRangeUpper(double q, int k, double df) noexcept
{
    return StudentizedRange(k).upper(q, df);
}

double studentizedRangeQuantile(double p, int k, double df) noexcept
{
    return StudentizedRange(k).quantile(p, df);
}
