#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values for the test details window, computed independently of the program's own
code: Student's t and Fisher's F with mpmath at 40 digits (SciPy 1.10's t quantile is off in the
ninth digit), the noncentral t with SciPy (Debian's python3-scipy and python3-mpmath).
Writes tests/reference/details-cases.csv.

Run: /usr/bin/python3 tools/reference/details_reference.py > tests/reference/details-cases.csv
"""
import csv
import math
import sys

import mpmath as mp
from scipy import optimize, stats

mp.mp.dps = 40


def t_sf(t, df):
    """Upper tail of Student's t for t >= 0."""
    x = mp.mpf(df) / (df + mp.mpf(t) ** 2)
    return mp.betainc(mp.mpf(df) / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2


def t_ppf_975(df):
    return mp.findroot(lambda q: t_sf(q, df) - mp.mpf("0.025"), stats.t.ppf(0.975, df))


def f_sf(F, dfn, dfd):
    x = mp.mpf(dfd) / (dfd + dfn * mp.mpf(F))
    return mp.betainc(mp.mpf(dfd) / 2, mp.mpf(dfn) / 2, 0, x, regularized=True)


def f_ppf_975(dfn, dfd):
    return mp.findroot(lambda F: f_sf(F, dfn, dfd) - mp.mpf("0.025"), stats.f.ppf(0.975, dfn, dfd))

CASES = [
    # label, mean1, mean2, sd1, sd2, n1, n2
    ("worked example", 4.0, 7.0, 2.0, 2.0, 4, 4),
    ("pooled 0.05", 5.0, 6.2, 1.1, 1.0, 8, 8),
    ("approximate", 10.0, 12.0, 1.0, 5.0, 10, 10),
    ("approximate unequal n", 9.626, 13.979, 2.7946, 22.3568, 3, 12),
    ("group of 2", 5.0, 7.5, 1.0, 1.5, 2, 6),
    ("equal means", 3.0, 3.0, 1.0, 1.2, 6, 7),
    ("SEM entry", 10.0, 12.0, 2.0, 2.4, 16, 16),
    ("large effect", 1.417, 1.563, 0.1042, 0.0834, 50, 10),
]


def row(label, m1, m2, s1, s2, n1, n2):
    v1, v2 = s1 * s1, s2 * s2
    if v1 >= v2:
        F, dfn, dfd = v1 / v2, n1 - 1, n2 - 1
    else:
        F, dfn, dfd = v2 / v1, n2 - 1, n1 - 1
    limit = float(f_ppf_975(dfn, dfd))
    upper = f_sf(F, dfn, dfd)
    f_p = float(min(1, 2 * min(upper, 1 - upper)))  # twice the smaller tail
    pooled = limit > F

    df = n1 + n2 - 2
    sp = math.sqrt(((n1 - 1) * v1 + (n2 - 1) * v2) / df)
    se_pooled = sp * math.sqrt(1 / n1 + 1 / n2)
    t_pooled = (m1 - m2) / se_pooled
    p_pooled = float(2 * t_sf(abs(t_pooled), df))

    a, b = v1 / n1, v2 / n2
    se_welch = math.sqrt(a + b)
    df_welch = (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1))
    t_welch = (m1 - m2) / se_welch
    p_welch = float(2 * t_sf(abs(t_welch), df_welch))

    diff = m1 - m2
    se, dfu = (se_pooled, df) if pooled else (se_welch, df_welch)
    q = float(t_ppf_975(dfu))

    d = diff / sp
    j = float(mp.gamma(mp.mpf(df) / 2) / (mp.sqrt(mp.mpf(df) / 2) * mp.gamma(mp.mpf(df - 1) / 2)))
    scale = math.sqrt(1 / n1 + 1 / n2)
    t_obs = d / scale

    def ncp_for(prob):
        f = lambda ncp: stats.nct.cdf(t_obs, df, ncp) - prob
        lo, hi = t_obs - 10, t_obs + 10
        while f(lo) < 0:
            lo -= 10
        while f(hi) > 0:
            hi += 10
        return optimize.brentq(f, lo, hi, xtol=1e-14, rtol=1e-14)

    g_low = j * ncp_for(0.975) * scale
    g_high = j * ncp_for(0.025) * scale
    return [label, m1, m2, s1, s2, n1, n2, F, dfn, dfd, limit, f_p,
            "pooled" if pooled else "approximate",
            abs(t_pooled), df, p_pooled, abs(t_welch), df_welch, p_welch,
            diff, se, diff - q * se, diff + q * se, j * d, g_low, g_high]


out = csv.writer(sys.stdout, lineterminator="\n")
out.writerow(["label", "mean1", "mean2", "sd1", "sd2", "n1", "n2", "F", "dfn", "dfd", "limit",
              "fp", "test", "pooled_t", "pooled_df", "pooled_p", "welch_t", "welch_df",
              "welch_p", "diff", "diff_se", "diff_low", "diff_high", "g", "g_low", "g_high"])
for case in CASES:
    out.writerow([repr(x) if isinstance(x, float) else x for x in row(*case)])
