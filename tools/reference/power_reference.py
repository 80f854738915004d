#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values for the sample-size planning where R's pt is too coarse (beyond 4e5 d.f. it
turns to a normal approximation) or too slow, with mpmath alone (Debian's python3-mpmath),
independently of the program's code: the power of the two-sided pooled t-test, P(|T| > c) for T
noncentral t with noncentrality g sqrt(n / 2) on 2 n - 2 d.f., as
E[Phi(delta - c S) + Phi(-delta - c S)] over S = sqrt(chi2(nu) / nu), at 30 digits; and the
smallest n per group reaching a power, by bisection over whole n.

Run: /usr/bin/python3 tools/reference/power_reference.py > tests/reference/power-extreme-cases.csv
"""
import csv
import sys

import mpmath as mp


def chi_scale_expectation(h, nu, steps=()):
    """E[h(S)] for S = sqrt(chi2(nu) / nu); h may step near the points given."""
    nu = mp.mpf(nu)
    a = nu / 2
    log_norm = mp.log(2) + a * mp.log(a) - mp.loggamma(a)

    def density(s):
        return mp.exp(log_norm + (nu - 1) * mp.log(s) - a * s * s)

    sd = 1 / mp.sqrt(2 * nu)
    if nu < 400:
        points = [mp.mpf(0)] + [mp.mpf(k) / 4 for k in range(1, 4 * 12)]
    else:
        points = [1 + k * sd for k in range(-40, 41, 2)]
    points = sorted(set(p for p in points + list(steps) if p >= 0))
    return mp.quad(lambda s: h(s) * density(s), points)


def critical(alpha, nu):
    """The two-sided point of Student's t: from the incomplete beta function up to 1e5 d.f.,
    beyond from the expectation over S (mpmath's incomplete beta is slow there)."""
    if nu < 10**5:
        def tail(c):
            return mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + c * c), regularized=True)
        guess = mp.sqrt(nu * (alpha ** (-2 / nu) - 1))  # the tail's leading term
        return mp.exp(mp.findroot(lambda logc: mp.log(tail(mp.exp(logc))) - mp.log(alpha),
                                  mp.log(guess)))
    z = mp.sqrt(2) * mp.erfinv(1 - alpha)
    return mp.findroot(lambda c: chi_scale_expectation(lambda s: mp.erfc(c * s / mp.sqrt(2)), nu)
                       - alpha, z)


def power(g, alpha, n):
    mp.mp.dps = 30
    g, alpha, n = mp.mpf(g), mp.mpf(alpha), mp.mpf(n)
    nu = 2 * n - 2
    c = critical(alpha, nu)
    delta = abs(g) * mp.sqrt(n / 2)
    steps = [(delta + k) / c for k in range(-12, 13, 2)]
    return chi_scale_expectation(lambda s: mp.ncdf(delta - c * s) + mp.ncdf(-delta - c * s), nu,
                                 steps)


def smallest_n(g, alpha, target):
    z = mp.sqrt(2) * mp.erfinv(1 - mp.mpf(alpha)) + mp.sqrt(2) * mp.erfinv(2 * mp.mpf(target) - 1)
    guess = int(2 * (z / g) ** 2)
    low, high = max(2, int(guess * 0.98)), int(guess * 1.02) + 2
    assert power(g, alpha, low) < target <= power(g, alpha, high)
    while high - low > 1:
        middle = (low + high) // 2
        if power(g, alpha, middle) >= target:
            high = middle
        else:
            low = middle
    return high


POWER_AT = [
    # label, g, alpha, n per group
    ("n 1e6, g 0.004", "0.004", "0.05", 10**6),
    ("n 1e9, g 1e-4", "1e-4", "0.05", 10**9),
    ("n 1e9, g 3e-5: short of 80%", "3e-5", "0.05", 10**9),
    ("n 2, level 1e-10", "40", "1e-10", 2),
]
SMALLEST = [
    # label, g, alpha, power
    ("g 0.001", "0.001", "0.05", "0.8"),
    ("g 0.01, 90%", "0.01", "0.05", "0.9"),
]


def main():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["label", "g", "alpha", "perGroup", "power"])
    for label, g, alpha, n in POWER_AT:
        out.writerow([label, g, alpha, n, mp.nstr(power(g, alpha, n), 17)])
    out.writerow([])
    out.writerow(["label", "g", "alpha", "power", "perGroup"])
    for label, g, alpha, target in SMALLEST:
        mp.mp.dps = 30
        out.writerow([label, g, alpha, target,
                      smallest_n(mp.mpf(g), mp.mpf(alpha), mp.mpf(target))])


main()
