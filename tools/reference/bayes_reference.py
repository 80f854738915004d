#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values of the JZS Bayes factor BF10 of the two-sample t-test (Rouder et al. 2009,
Cauchy prior of scale sqrt(2)/2) with mpmath alone (Debian's python3-mpmath), independently of
the program's code and of R: direct 50-digit integration over g of
    (1 + N r^2 g)^(-1/2) [(1 + t^2 / ((1 + N r^2 g) nu)) / (1 + t^2 / nu)]^(-(nu + 1) / 2)
    (2 pi)^(-1/2) g^(-3/2) exp(-1 / (2 g)),
N = n1 n2 / (n1 + n2), nu = n1 + n2 - 2, taken over log g in pieces 1 wide and written as
log BF10, so that values beyond the range of a double can be checked. BayesFactor's ttest.tstat
approximates for large t, so it is no reference there.

Run: /usr/bin/python3 tools/reference/bayes_reference.py > tests/reference/bayes-cases.csv
"""
import csv
import sys

import mpmath as mp

R = mp.sqrt(2) / 2


def log_bf(t, n1, n2):
    mp.mp.dps = 50
    t, n1, n2 = mp.mpf(t), mp.mpf(n1), mp.mpf(n2)
    N = n1 * n2 / (n1 + n2)
    nu = n1 + n2 - 2
    null = -(nu + 1) / 2 * mp.log(1 + t * t / nu)

    def log_integrand(u):  # over u = log g, with the Jacobian g
        g = mp.exp(u)
        a = 1 + N * R * R * g
        return (-mp.log(a) / 2 - (nu + 1) / 2 * mp.log(1 + t * t / (a * nu)) - null
                - mp.log(2 * mp.pi) / 2 - mp.mpf(3) / 2 * u - 1 / (2 * g) + u)

    # The integrand lives between the prior's lower edge (g near 1/100) and beyond the point
    # where N r^2 g reaches t^2 / nu; past both it falls at least as 1/sqrt(g).
    knee = max(mp.mpf(0), mp.log(t * t / nu / (N * R * R)) if t != 0 else 0, -mp.log(N * R * R))
    top = int(mp.ceil(knee)) + 120
    points = list(range(-12, top + 1))
    values = [log_integrand(u) for u in points]
    shift = max(values)
    total = mp.quad(lambda u: mp.exp(log_integrand(u) - shift), points)
    return shift + mp.log(total)


BAYES = [
    # label, t, n1, n2
    ("t 0, n 2 and 2", 0, 2, 2),
    ("sleep t", "-1.86081346748685310171781527183", 10, 10),
    ("t 1, n 3 and 5", 1, 3, 5),
    ("t 5, n 10 and 10", 5, 10, 10),
    ("t 30, n 10 and 10", 30, 10, 10),
    ("t 1000, n 10 and 10", 1000, 10, 10),
    ("t 1e9, n 2 and 2", "1e9", 2, 2),
    ("t 1e300, n 10 and 10", "1e300", 10, 10),
    ("t 1e300, n 2 and 2", "1e300", 2, 2),
    ("BF about 1e12", "12.8", 20, 20),
    ("BF about 1e-6: t 0, n 1e12", 0, 10**12, 10**12),
    ("t 0, n 1e6", 0, 10**6, 10**6),
    ("t 3, n 1e6 and 7", 3, 10**6, 7),
    ("t 50, n 9e18", 50, 9 * 10**18, 9 * 10**18),
    ("log BF10 2e19: t 1e166, n 1e17 and 1e8", "1e166", 10**17, 10**8),
    ("t 2, n 1 and 2", 2, 1, 2),
]


def main():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["label", "t", "n1", "n2", "logBF10"])
    for label, t, n1, n2 in BAYES:
        out.writerow([label, t, n1, n2, mp.nstr(log_bf(t, n1, n2), 20)])


main()
