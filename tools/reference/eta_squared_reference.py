#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The 95 % interval of eta squared from the noncentral F, at 50 digits (mpmath).

The noncentrality lambda with P(F' <= F) = 0.975 gives the lower bound lambda / (lambda + N),
with 0.025 the upper (0 where the central F already gives less). The noncentral F's distribution
is the Poisson mixture sum_j Pois(j; lambda / 2) I_x(df1 / 2 + j, df2 / 2), x = df1 F / (df1 F + df2).

Run: python3 tools/reference/eta_squared_reference.py  (prints lines for tests/reference/eta-squared.csv)
"""
from mpmath import mp, mpf, betainc, exp, log, loggamma, findroot

mp.dps = 50


def cdf(f, d1, d2, lam):
    x = d1 * f / (d1 * f + d2)
    h = lam / 2
    total, j = mpf(0), 0
    while True:
        w = exp(-h + j * log(h) - loggamma(j + 1)) if h > 0 else (mpf(1) if j == 0 else mpf(0))
        term = w * betainc(d1 / 2 + j, d2 / 2, 0, x, regularized=True)
        total += term
        if j > h + 20 and w < mpf(10) ** -40:
            return total
        if h == 0:
            return total
        j += 1


def bound(f, d1, d2, level):
    if cdf(f, d1, d2, mpf(0)) <= level:
        return mpf(0)
    lo, hi = mpf(0), mpf(1)
    while cdf(f, d1, d2, hi) > level:
        lo, hi = hi, hi * 2
    for _ in range(200):  # bisection to 50 digits
        mid = (lo + hi) / 2
        if cdf(f, d1, d2, mid) > level:
            lo = mid
        else:
            hi = mid
        if hi - lo < hi * mpf(10) ** -45:
            break
    return (lo + hi) / 2


# F, d.f. and N of the data sets of groups-cases.csv (F as R's anova gives it, 17 digits).
cases = [
    ("PlantGrowth", "4.8460878623801351", 2, 27, 30),
    ("chickwts", "15.364799774712582", 5, 65, 71),
    ("InsectSprays", "34.702282055491686", 5, 66, 72),
    ("small F", "0.5", 3, 20, 24),
]
print("label,F,df1,df2,N,low,high")
for label, f, d1, d2, n in cases:
    f = mpf(f)
    lo = bound(f, mpf(d1), mpf(d2), mpf("0.975"))
    hi = bound(f, mpf(d1), mpf(d2), mpf("0.025"))
    print('"%s",%s,%d,%d,%d,%s,%s' % (label, mp.nstr(f, 17), d1, d2, n, mp.nstr(lo / (lo + n), 20), mp.nstr(hi / (hi + n), 20)))
