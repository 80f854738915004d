// SPDX-License-Identifier: GPL-3.0-or-later
// The JZS Bayes factor of one factor for the comparison of several groups: the effects' prior
// integrated along the eigenvectors of the design, over log g by Gauss-Kronrod.
#include "stats/GroupComparison.h"

#include "stats/Distributions.h"
#include "stats/OneWayAnova.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/math/quadrature/gauss_kronrod.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Eigenvalues and eigenvectors of a symmetric matrix by Jacobi rotations (row-major n x n).
void symmetricEigen(std::vector<double>& a, std::size_t n, std::vector<double>& vectors)
{
    vectors.assign(n * n, 0);
    for (std::size_t i = 0; i < n; ++i)
        vectors[i * n + i] = 1;
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0, diagonal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            diagonal += a[i * n + i] * a[i * n + i];
            for (std::size_t j = i + 1; j < n; ++j)
                off += a[i * n + j] * a[i * n + j];
        }
        if (off <= 1e-32 * diagonal) break;
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (std::fabs(apq) < 1e-300) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
                const double t =
                    (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (std::size_t r = 0; r < n; ++r) {
                    const double arp = a[r * n + p], arq = a[r * n + q];
                    a[r * n + p] = c * arp - s * arq;
                    a[r * n + q] = s * arp + c * arq;
                }
                for (std::size_t r = 0; r < n; ++r) {
                    const double apr = a[p * n + r], aqr = a[q * n + r];
                    a[p * n + r] = c * apr - s * aqr;
                    a[q * n + r] = s * apr + c * aqr;
                }
                for (std::size_t r = 0; r < n; ++r) {
                    const double vrp = vectors[r * n + p], vrq = vectors[r * n + q];
                    vectors[r * n + p] = c * vrp - s * vrq;
                    vectors[r * n + q] = s * vrp + c * vrq;
                }
            }
    }
}

} // namespace

double oneFactorLogBayesFactor(std::span<const std::span<const double>> groups, double r) noexcept
{
    try {
        const std::size_t k = groups.size();
        if (k < 2) return kNaN;
        std::vector<double> counts;
        double n = 0;
        double largest = 0;
        for (const auto& g : groups) {
            if (g.empty()) return kNaN;
            counts.push_back(static_cast<double>(g.size()));
            n += static_cast<double>(g.size());
            for (const double x : g)
                largest = std::max(largest, std::fabs(x));
        }
        if (!(n > static_cast<double>(k)) || !std::isfinite(largest)) return kNaN;
        int exponent = 0;
        std::frexp(largest, &exponent);
        std::vector<std::vector<double>> g;
        for (const auto& v : groups) {
            g.emplace_back();
            for (const double x : v)
                g.back().push_back(std::ldexp(x, -exponent));
        }
        double ssb = 0, ssw = 0;
        oneWay(g, &ssb, &ssw);
        const double sst = ssb + ssw;
        if (!(sst > 0)) return kNaN;
        if (!(ssw > 0)) return kInf;
        // Orthonormal contrasts (normalised Helmert): the k effects sum to zero and share one
        // prior scale, whatever the basis.
        const std::size_t d = k - 1;
        std::vector<double> contrast(k * d, 0); // k x d
        for (std::size_t j = 0; j < d; ++j) {
            const double norm = std::sqrt(static_cast<double>((j + 1) * (j + 2)));
            for (std::size_t i = 0; i <= j; ++i)
                contrast[i * d + j] = 1 / norm;
            contrast[(j + 1) * d + j] = -static_cast<double>(j + 1) / norm;
        }
        // The centred design: X'X = C' (D - n n' / N) C, X'y = C' s with s_i = n_i (m_i - m).
        std::vector<double> means(k);
        for (std::size_t i = 0; i < k; ++i)
            means[i] = meanOf(g[i]);
        const double grand = grandMean(g);
        std::vector<double> b(k * k);
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j)
                b[i * k + j] = (i == j ? counts[i] : 0) - counts[i] * counts[j] / n;
        std::vector<double> xtx(d * d, 0), cb(d * k, 0);
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t j = 0; j < k; ++j) {
                double s = 0;
                for (std::size_t i = 0; i < k; ++i)
                    s += contrast[i * d + p] * b[i * k + j];
                cb[p * k + j] = s;
            }
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t q = 0; q < d; ++q) {
                double s = 0;
                for (std::size_t j = 0; j < k; ++j)
                    s += cb[p * k + j] * contrast[j * d + q];
                xtx[p * d + q] = s;
            }
        std::vector<double> xty(d, 0);
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t i = 0; i < k; ++i)
                xty[p] += contrast[i * d + p] * counts[i] * (means[i] - grand);
        std::vector<double> vectors;
        symmetricEigen(xtx, d, vectors);
        // Along each eigenvector: lambda_i and e_i = (v_i' X'y)^2 / lambda_i / SST, the share of
        // the sum of squares between the groups; their sum is SSB / SST.
        std::vector<double> lambda(d), share(d);
        for (std::size_t i = 0; i < d; ++i) {
            lambda[i] = xtx[i * d + i];
            double c = 0;
            for (std::size_t p = 0; p < d; ++p)
                c += vectors[p * d + i] * xty[p];
            share[i] = lambda[i] > 0 ? c * c / lambda[i] / sst : 0;
        }
        const double withinShare = ssw / sst;
        const double half = (n - 1) / 2;
        const double logR = std::log(r);
        // log of the integrand over x = log g:
        //   -1/2 sum log(1 + g lambda_i) - (N - 1)/2 log(w + sum e_i / (1 + g lambda_i))
        //   + log of the inverse gamma(1/2, r^2/2) density of g, times g.
        auto logf = [&](double x) {
            const double gg = std::exp(x);
            double logDet = 0, rest = withinShare;
            for (std::size_t i = 0; i < d; ++i) {
                logDet += std::log1p(gg * lambda[i]);
                rest += share[i] / (1 + gg * lambda[i]);
            }
            const double prior =
                logR - 0.5 * std::log(2 * std::numbers::pi) - x / 2 - r * r * std::exp(-x) / 2;
            return -logDet / 2 - half * std::log(rest) + prior;
        };
        // Peak: on a grid over the range where the prior and the likelihood live, then
        // Gauss-Kronrod on pieces around it.
        double smallest = kInf;
        for (const double l : lambda)
            if (l > 0) smallest = std::min(smallest, l);
        const double low = 2 * logR - 8;
        const double high =
            std::max(0.0, -std::log(smallest)) + std::max(0.0, -std::log(withinShare)) + 60;
        const double step = 0.1;
        const int steps = static_cast<int>(std::ceil((high - low) / step));
        std::vector<double> at(static_cast<std::size_t>(steps) + 1);
        for (int i = 0; i <= steps; ++i)
            at[static_cast<std::size_t>(i)] = logf(low + step * i);
        const double top = *std::max_element(at.begin(), at.end());
        using Kronrod = boost::math::quadrature::gauss_kronrod<double, 21, quiet::Policy>;
        double sum = 0;
        for (int i = 0; i < steps; ++i) {
            const auto a = static_cast<std::size_t>(i);
            if (std::max(at[a], at[a + 1]) < top - 50) continue;
            sum += Kronrod::integrate([&](double x) { return std::exp(logf(x) - top); },
                                      low + step * i, low + step * (i + 1), 6, 1e-13);
        }
        return top + std::log(sum);
    } catch (...) {
        return kNaN;
    }
}
