// SPDX-License-Identifier: GPL-3.0-or-later
// The studentized range distribution, for Tukey's and the Games-Howell comparisons.
#pragma once

#include <map>
#include <vector>

// The studentized range distribution: the range of k independent standard normal values divided
// by an independent s, where df s^2 is chi-squared on df d.f. It gives Tukey's and the
// Games-Howell comparisons of many means their P values and simultaneous intervals.
//
//   P(Q > q) = integral over s of f(s; df) G(q s),   G(w) = P(range of k normals > w)
//
// is integrated with Gauss-Legendre rules on pieces placed around the top of each integrand,
// in logarithms, so that tails far below the range of a double keep their digits. The range's
// own distribution G (and W = 1 - G) is computed once per piece of w and kept as Chebyshev
// series, since every P of one analysis shares k. About 12 significant digits for k from 2 to
// 100 and df from 1 to 1e6 and beyond.
class StudentizedRange {
public:
    explicit StudentizedRange(int k);

    // P(Q <= q) and P(Q > q), each with its own digits; NaN for a NaN argument, k < 2 or
    // df not above 0.
    double cdf(double q, double df) const noexcept;
    double upper(double q, double df) const noexcept;
    // The q with P(Q <= q) = p, 0 < p < 1.
    double quantile(double p, double df) const noexcept;
    // The q with P(Q > q) = p, which keeps its digits for a tiny p.
    double upperQuantile(double p, double df) const noexcept;

    int groups() const { return m_k; }

private:
    // log P(Q > q) (upper) or log P(Q <= q).
    double logTail(double q, double df, bool upperTail) const;
    // log G(w) (upper) or log W(w), from the pieces.
    double logRange(double w, bool upperTail) const;
    double tailQuantile(double logP, double df, bool upperTail) const noexcept;
    struct Piece {
        bool lower = false; // holds log(W(w) / w^(k-1)) instead of log G(w)
        std::vector<double> coefficients;
    };
    const Piece& piece(int index) const;

    int m_k;
    mutable std::map<int, Piece> m_pieces;
};

// One-off evaluations (each builds its own table).
double studentizedRangeCdf(double q, int k, double df) noexcept;
double studentizedRangeUpper(double q, int k, double df) noexcept;
double studentizedRangeQuantile(double p, int k, double df) noexcept;
