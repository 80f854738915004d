#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values for the statistics at the extremes, computed with mpmath alone, independently
of the program's code:

- noncentral: the 95 % interval of the noncentrality of Student's t at an observed t on nu d.f.
  (the interval behind Hedges' g), for |t| up to 1e9 and nu up to 1e17, and Hedges' correction
  J(nu) = Gamma(nu/2) / (sqrt(nu/2) Gamma((nu-1)/2)). The noncentral t cdf is integrated at 50
  digits from its definition, P(T <= t) = E[Phi(t S - delta)] with S = sqrt(chi2(nu) / nu), by
  mpmath's adaptive quadrature, and inverted with Newton's method.
- overflow: mean and SD (denominator n - 1) of groups whose sums or squares overflow a double,
  by exact rational arithmetic on the doubles; and Student's and Welch's t with the Welch d.f.
  for SDs whose fourth powers overflow; and the Brown-Forsythe F and P of groups far from 0
  (1e15 plus small differences) and of groups whose deviations from their medians are equal,
  by exact rational arithmetic on the doubles ("nan" where the deviations do not vary within the
  groups and F is not defined).
- edges: the variance-ratio test and Hedges' g at the far edges: F beyond the range of a double
  and at 1e300, and the F limit, its P and the interval of g beyond 1e9 d.f. The tails of F come
  from the incomplete beta where its series converges fast, else by Gauss-Legendre panels over
  the exact density of log F, narrow near the point; the limit by Newton's method on log F. Where
  F is a double, P is taken at F rounded as a double holds it (the SD quotient rounded, then
  squared and rounded): beyond 1e9 d.f. P moves a million times as much as F, so no program can
  give the P of the unrounded ratio to more digits than that rounding allows.

Run: /usr/bin/python3 tools/reference/extreme_reference.py noncentral > tests/reference/noncentral-cases.csv
     /usr/bin/python3 tools/reference/extreme_reference.py overflow > tests/reference/overflow-cases.csv
     /usr/bin/python3 tools/reference/extreme_reference.py edges > tests/reference/edge-cases.csv
"""
import csv
import math
import sys
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 50


def chi_scale_logpdf(s, nu):
    """log density of S = sqrt(chi2(nu) / nu) at s > 0."""
    a = nu / 2
    x = nu * s * s / 2
    return mp.log(nu * s) + (a - 1) * mp.log(x) - x - mp.loggamma(a)


def y_cdf_and_pdf(y, t, nu, m, sd):
    """P(t S - Z <= y) and its density, Z standard normal: E[Phi(y - t S)], E[phi(y - t S)]."""
    points = {mp.mpf(0)}
    for k in range(-40, 41, 2):
        p = m + k * sd
        if p > 0:
            points.add(p)
    if t > 0:
        centre = y / t
        for k in (-30, -15, -8, -4, -2, -1, -0.5, 0, 0.5, 1, 2, 4, 8, 15, 30):
            p = centre + mp.mpf(k) / t
            if p > 0:
                points.add(p)
    points = sorted(points) + [mp.inf]
    dens = lambda s: mp.exp(chi_scale_logpdf(s, nu)) if s > 0 else mp.mpf(0)
    cdf = mp.quad(lambda s: mp.ncdf(y - t * s) * dens(s), points)
    pdf = mp.quad(lambda s: mp.npdf(y - t * s) * dens(s), points)
    return cdf, pdf


def ncp_bounds(t, nu):
    """Noncentralities at which the observed t is the 97.5 % and the 2.5 % point."""
    t = mp.mpf(t)
    nu = mp.mpf(nu)
    m = mp.sqrt(2 / nu) * mp.exp(mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2))
    sd = mp.sqrt(1 - m * m)
    spread = mp.sqrt(1 + (t * sd) ** 2)
    out = []
    for p, z in ((mp.mpf("0.025"), -mp.mpf("1.959963984540054")),
                 (mp.mpf("0.975"), mp.mpf("1.959963984540054"))):
        y = t * m + z * spread
        for _ in range(40):
            cdf, pdf = y_cdf_and_pdf(y, t, nu, m, sd)
            step = (cdf - p) / pdf
            step = max(min(step, 2 * spread), -2 * spread)
            y -= step
            if abs(step) <= mp.mpf(10) ** -30 * (abs(y) + spread):
                break
        out.append(y)
    return out


def hedges_j(nu):
    nu = mp.mpf(nu)
    return mp.exp(mp.loggamma(nu / 2) - mp.loggamma((nu - 1) / 2)) / mp.sqrt(nu / 2)


NONCENTRAL = [
    # label, t, nu
    ("moderate", 2.5, 20),
    ("small d.f.", 3.0, 2),
    ("t 0", 0.0, 10),
    ("t 2e4", 2.0e4, 18),
    ("t 4.5e4", 4.5e4, 18),
    ("t 1e5 at 1998 d.f.", 1.0e5, 1998),
    ("t 1e9 at 2 d.f.", 1.0e9, 2),
    ("t 1e9 at 2000 d.f.", 1.0e9, 2000),
    ("t 1e9 at 2e12 d.f.", 1.0e9, 2.0e12),
    ("t 700 at 2e12 d.f.", 700.0, 2.0e12),
    ("t 3e6 at 2e12 d.f.", 3.0e6, 2.0e12),
    ("t 2 at 2e12 d.f.", 2.0, 2.0e12),
    ("t 60 at 2e9 d.f.", 60.0, 2.0e9),
    ("t 2 at 1e10 d.f.", 2.0, 1.0e10),
    ("t 1.5e6 at 1e12 d.f.", 1.5e6, 1.0e12),
    ("t 0.17 at 1e14 d.f.", 0.17, 1.0e14),
    ("t 1e7 at 1e14 d.f.", 1.0e7, 1.0e14),
    ("t 3e7 at 7e14 d.f.", 3.0e7, 7.0e14),
    ("t 3e8 at 1e17 d.f.", 3.0e8, 1.0e17),
]


def noncentral():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["label", "t", "df", "low", "high", "J"])
    for label, t, nu in NONCENTRAL:
        low, high = ncp_bounds(t, nu)
        out.writerow([label, repr(t), repr(nu), mp.nstr(low, 20), mp.nstr(high, 20),
                      mp.nstr(hedges_j(nu), 20)])


def exact_mean_sd(values):
    xs = [Fraction(v) for v in values]
    n = len(xs)
    mean = sum(xs) / n
    var = sum((x - mean) ** 2 for x in xs) / (n - 1)
    sd = mp.sqrt(mp.mpf(var.numerator) / var.denominator)
    return mp.mpf(mean.numerator) / mean.denominator, sd


GROUPS = [
    # label, values (each a double as written)
    ("opposite extremes", [1.7e308, -1.7e308, 0.0]),
    ("three near the top", [1.7e308, 0.85e308, 1.5e308]),
    ("near the top, small spread", [1.7e308, 1.7e308 * (1 - 2**-50), 1.7e308 * (1 - 2**-51)]),
    ("subnormal", [5e-324, 1.5e-323, 1e-323, 2.5e-323]),
    ("tiny spread", [1e-300, 3e-300, 2e-300, 2.5e-300]),
    ("sleep x 1e150", [x * 1e150 for x in (0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0)]),
]

WELCH = [
    # label, mean1, mean2, sd1, sd2, n1, n2
    ("SDs 1e100", 0.0, 3e100, 1e100, 2e100, 10, 12),
    ("SDs 1e200, unequal n", 1e200, -1e200, 3e200, 1e199, 5, 40),
    ("SDs 1e-200", 0.0, 3e-200, 1e-200, 2e-200, 10, 12),
    ("means near the top", 1.5e308, -1.5e308, 1e308, 1e307, 10, 10),
]


LEVENE = [
    # label, group 1, group 2 (doubles as written)
    ("2 and 2, midpoints that round", [0.1, 0.7], [0.2, 0.5]),
    ("4 and 4, two values each", [0.1, 0.1, 0.7, 0.7], [0.2, 0.5, 0.2, 0.5]),
    ("offset 1e15, 5 and 6", [1e15 + d for d in (0.125, 0.5, 0.875, 1.25, 2.5)],
     [1e15 + d for d in (0.25, 1.375, 0.625, 3.0, 1.75, 0.375)]),
    ("offset 1e15, 4 and 4", [1e15 + d for d in (0.125, 0.75, 0.25, 1.5)],
     [1e15 + d for d in (2.0, 0.5, 1.125, 0.875)]),
    ("offset -3e12, 6 and 5", [-3e12 + d for d in (0.01, 0.02, 0.05, 0.11, 0.07, 0.03)],
     [-3e12 + d for d in (0.2, 0.01, 0.09, 0.13, 0.04)]),
]


def median(xs):
    xs = sorted(xs)
    n = len(xs)
    return xs[n // 2] if n % 2 else (xs[n // 2 - 1] + xs[n // 2]) / 2


def brown_forsythe(g1, g2):
    """F and P of the one-way analysis of variance of |x - median| in two groups, exactly."""
    zs = []
    for g in (g1, g2):
        xs = [Fraction(v) for v in g]
        m = median(xs)
        zs.append([abs(x - m) for x in xs])
    n1, n2 = len(zs[0]), len(zs[1])
    means = [sum(z) / len(z) for z in zs]
    within = sum((d - mean) ** 2 for z, mean in zip(zs, means) for d in z)
    if within == 0:
        return None, None
    between = Fraction(n1 * n2, n1 + n2) * (means[0] - means[1]) ** 2
    df2 = n1 + n2 - 2
    f = df2 * between / within
    F = mp.mpf(f.numerator) / f.denominator
    # P(F(1, df2) > F) as the regularised incomplete beta.
    p = mp.betainc(mp.mpf(df2) / 2, mp.mpf(1) / 2, 0, df2 / (df2 + F), regularized=True)
    return F, p


def overflow():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["label", "values", "mean", "sd"])
    for label, values in GROUPS:
        mean, sd = exact_mean_sd(values)
        out.writerow([label, " ".join(repr(v) for v in values), mp.nstr(mean, 20),
                      mp.nstr(sd, 20)])
    out.writerow([])
    out.writerow(["label", "mean1", "mean2", "sd1", "sd2", "n1", "n2", "studentT", "welchT",
                  "welchDf"])
    for label, m1, m2, s1, s2, n1, n2 in WELCH:
        m1, m2, s1, s2 = (mp.mpf(x) for x in (m1, m2, s1, s2))
        diff = abs(m1 - m2)
        sp = mp.sqrt(((n1 - 1) * s1 ** 2 + (n2 - 1) * s2 ** 2) / (n1 + n2 - 2))
        student = diff / (sp * mp.sqrt(mp.mpf(1) / n1 + mp.mpf(1) / n2))
        a, b = s1 ** 2 / n1, s2 ** 2 / n2
        welch = diff / mp.sqrt(a + b)
        df = (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1))
        out.writerow([label] + [repr(float(x)) for x in (m1, m2, s1, s2)] + [n1, n2] +
                     [mp.nstr(x, 20) for x in (student, welch, df)])
    out.writerow([])
    out.writerow(["label", "bf1", "bf2", "F", "P"])
    for label, g1, g2 in LEVENE:
        F, p = brown_forsythe(g1, g2)
        out.writerow([label, " ".join(repr(v) for v in g1), " ".join(repr(v) for v in g2),
                      "nan" if F is None else mp.nstr(F, 20), "nan" if p is None else mp.nstr(p, 20)])


def logf_logpdf(x, d1, d2):
    """log density of log F on d1 and d2 d.f. at x."""
    a1, a2 = d1 / 2, d2 / 2
    return (a1 * x + a1 * mp.log(d1 / d2) - (a1 + a2) * mp.log1p(d1 / d2 * mp.exp(x))
            - (mp.loggamma(a1) + mp.loggamma(a2) - mp.loggamma(a1 + a2)))


def f_tails(F, d1, d2):
    """P(F' <= F) and P(F' > F) for F' on d1 and d2 d.f."""
    F, d1, d2 = mp.mpf(F), mp.mpf(d1), mp.mpf(d2)
    x = d2 / (d2 + d1 * F)
    if max(d1, d2) < 1e6:
        return (mp.betainc(d1 / 2, d2 / 2, 0, 1 - x, regularized=True),
                mp.betainc(d2 / 2, d1 / 2, 0, x, regularized=True))
    if (d1 + d2) * x < 1:
        upper = mp.betainc(d2 / 2, d1 / 2, 0, x, regularized=True)
        return 1 - upper, upper
    # The tail beyond log F, on panels half the scale on which the density falls there.
    m = mp.psi(0, d1 / 2) - mp.log(d1 / 2) - mp.psi(0, d2 / 2) + mp.log(d2 / 2)
    s = mp.sqrt(mp.psi(1, d1 / 2) + mp.psi(1, d2 / 2))
    y = mp.log(F)
    side = 1 if y >= m else -1
    h = s / max(1, abs(y - m) / s) / 2
    edges = [y + side * k * h for k in range(121)]
    dens = lambda u: mp.exp(logf_logpdf(u, d1, d2))
    tail = sum(mp.quad(dens, sorted([p, q]), method="gauss-legendre")
               for p, q in zip(edges, edges[1:]))
    tail += mp.quad(dens, sorted([edges[-1], side * mp.inf]))
    return (1 - tail, tail) if side > 0 else (tail, 1 - tail)


def f_limit(d1, d2):
    """Upper 2.5 % point of F on d1 and d2 d.f.: Newton's method on log F, kept within a bracket."""
    d1, d2 = mp.mpf(d1), mp.mpf(d2)
    excess = lambda y: f_tails(mp.exp(y), d1, d2)[1] - mp.mpf("0.025")
    low, high = mp.mpf(0), mp.sqrt(2 / d1 + 2 / d2)
    while excess(high) > 0:
        low, high = high, 2 * high
    y = (low + high) / 2
    for _ in range(200):
        e = excess(y)
        if e > 0:
            low = y
        else:
            high = y
        after = y + e / mp.exp(logf_logpdf(y, d1, d2))
        if not low < after < high:
            after = (low + high) / 2
        if abs(after - y) <= mp.mpf(10) ** -35 * abs(y):
            break
        y = after
    return mp.exp(y)


def group_input(text):
    """Mean, SD and n of a group written as values or as "summary mean sd n"; the SD is exact
    and, for a summary, a double."""
    parts = text.split()
    if parts[0] == "summary":
        return mp.mpf(float(parts[1])), mp.mpf(float(parts[2])), int(parts[3]), True
    mean, sd = exact_mean_sd([float(v) for v in parts])
    return mean, sd, len(parts), False


EDGES = [
    # label, group 1, group 2 (values, or "summary mean sd n")
    ("g at 6.8e14 d.f.", "summary 2239672.3800744996 18113.476142053958 88034",
     "summary 2239758.114384981 150712.82449371312 679756777382201"),
    ("g at 1e10 d.f.", "summary 10 1 10001", "summary 10.25 1.5 9999990001"),
    ("g at 1e12 d.f., t 1.5e6", "summary 0 1 500000000001", "summary 3 1 500000000001"),
    ("g at 1e14 d.f.", "summary 5 2 50000000000001", "summary 5.5 2 50000000000001"),
    ("F beyond the double range", "-0.01100555444272815 -0.001566372616950152",
     "-4.2103325920042136e248 4.2103325920042136e248"),
    ("F beyond the double range, 1e6 and 1 d.f.", "summary 0 3e160 1000001",
     "summary 0 0.2 2"),
    ("variance ratio 1e300", "summary 0 1e150 2", "summary 1 1 2"),
    ("variance ratio 1e-300", "summary 0 1e-150 3", "summary 1 1 3"),
    ("variance ratio 1e300, 1e10 and 1 d.f.", "summary 0 1e150 10000000001", "summary 0 1 2"),
    ("F limit at 9.1e13 and 1.2e12 d.f.",
     "summary 5.070974663500011e97 8.445176769149293e89 90814259715191",
     "summary 5.070974663500016e97 1.0772922249447123e88 1227848743356"),
    ("F limit at 1e10 d.f.", "summary 0 1.00001 10000000001", "summary 1 1 10000000001"),
    ("F limit at 1e12 d.f.", "summary 0 1.000002 1000000000001", "summary 0 1 1000000000001"),
    ("F limit at 1e14 d.f.", "summary 0 1 100000000000001",
     "summary 0 1.0000002 100000000000001"),
    # A g so small that the bounds over t overflow a double.
    ("g of 1e-307", "summary 1e-307 1 10", "summary 0 1 10"),
    ("g of -1e-30", "summary 0 1 10", "summary 1e-30 1 10"),
]


def edges():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["label", "input1", "input2", "F", "logF", "numDf", "denDf", "limit", "fP", "g",
                  "gLow", "gHigh"])
    for label, input1, input2 in EDGES:
        m1, s1, n1, double1 = group_input(input1)
        m2, s2, n2, double2 = group_input(input2)
        # Larger variance on top, group 1 when equal.
        if s2 > s1:
            top, bottom, d_top, d_bottom = s2, s1, n2 - 1, n1 - 1
        else:
            top, bottom, d_top, d_bottom = s1, s2, n1 - 1, n2 - 1
        F = (top / bottom) ** 2
        held = F
        if double1 and double2:
            q = float(top) / float(bottom)
            if math.isfinite(q * q):
                held = mp.mpf(q * q)
        lower, upper = f_tails(held, d_top, d_bottom)
        p = min(1, 2 * min(lower, upper))
        df = n1 + n2 - 2
        sp = mp.sqrt(((n1 - 1) * s1 ** 2 + (n2 - 1) * s2 ** 2) / df)
        d = (m1 - m2) / sp
        unit = mp.sqrt(mp.mpf(1) / n1 + mp.mpf(1) / n2)
        j = hedges_j(df)
        low, high = ncp_bounds(abs(d) / unit, df)
        if d < 0:
            low, high = -high, -low
        out.writerow([label, input1, input2, mp.nstr(F, 20), mp.nstr(mp.log(F), 20), d_top,
                      d_bottom, mp.nstr(f_limit(d_top, d_bottom), 20), mp.nstr(p, 20),
                      mp.nstr(j * d, 20), mp.nstr(j * unit * low, 20),
                      mp.nstr(j * unit * high, 20)])


{"noncentral": noncentral, "overflow": overflow, "edges": edges}[sys.argv[1]]()
