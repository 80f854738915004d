#!/usr/bin/python3
"""Reference values for the statistics at the extremes, computed with mpmath alone, independently
of the program's code:

- noncentral: the 95 % interval of the noncentrality of Student's t at an observed t on nu d.f.
  (the interval behind Hedges' g), for |t| up to 1e9 and nu up to 2e12, and Hedges' correction
  J(nu) = Gamma(nu/2) / (sqrt(nu/2) Gamma((nu-1)/2)). The noncentral t cdf is integrated at 50
  digits from its definition, P(T <= t) = E[Phi(t S - delta)] with S = sqrt(chi2(nu) / nu), by
  mpmath's adaptive quadrature, and inverted with Newton's method.
- overflow: mean and SD (denominator n - 1) of groups whose sums or squares overflow a double,
  by exact rational arithmetic on the doubles; and Student's and Welch's t with the Welch d.f.
  for SDs whose fourth powers overflow.

Run: /usr/bin/python3 tools/reference/extreme_reference.py noncentral > tests/reference/noncentral-cases.csv
     /usr/bin/python3 tools/reference/extreme_reference.py overflow > tests/reference/overflow-cases.csv
"""
import csv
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


{"noncentral": noncentral, "overflow": overflow}[sys.argv[1]]()
