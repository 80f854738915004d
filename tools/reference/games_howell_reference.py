#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference P values of Games-Howell at few d.f., at 50 digits (mpmath).

For each pair of the sets in tests/reference/groups-cases.csv whose Welch d.f. lie below 5, the
pair's q = |mean a - mean b| / sqrt(var a / n a + var b / n b) * sqrt(2) and its d.f. are taken
from the values exactly (fractions), and P(Q > q) for k groups is the studentized range's upper
tail integrated at 50 digits by tools/reference/studentized_range_reference.py.

Run: python3 tools/reference/games_howell_reference.py tests/reference/groups-cases.csv
Prints "label,first,second,df,q,P" lines (tests/reference/games-howell.csv).
"""
import csv
import sys
from fractions import Fraction
from multiprocessing import Pool

from mpmath import mp, mpf, sqrt

import studentized_range_reference as srr

mp.dps = 50


def sets(name):
    for row in csv.reader(open(name)):
        if not row:
            break
        if row[0] == "label":
            continue
        groups = []
        for part in row[1].split(";"):
            group, values = part.split("=")
            groups.append((group, [Fraction(x) for x in values.split()]))
        yield row[0], groups


def moments(values):
    n = len(values)
    mean = sum(values) / n
    return n, mean, sum((x - mean) ** 2 for x in values) / (n - 1)


def pairs(name):
    for label, groups in sets(name):
        for i in range(len(groups)):
            for j in range(i + 1, len(groups)):
                (a, x), (b, y) = groups[i], groups[j]
                na, ma, va = moments(x)
                nb, mb, vb = moments(y)
                ua, ub = va / na, vb / nb
                df = (ua + ub) ** 2 / (ua * ua / (na - 1) + ub * ub / (nb - 1))
                if df >= 5:
                    continue
                q2 = (ma - mb) ** 2 / (ua + ub) * 2  # q squared, exact
                q = sqrt(mpf(q2.numerator) / q2.denominator)
                yield label, a, b, len(groups), mpf(df.numerator) / df.denominator, q


def point(job):
    label, a, b, k, df, q = job
    p = srr.tail(q, k, df, True, False)
    return '"%s","%s","%s",%s,%s,%s' % (label, a, b, mp.nstr(df, 20), mp.nstr(q, 20),
                                        mp.nstr(p, 20))


if __name__ == "__main__":
    print("label,first,second,df,q,P")
    with Pool(2) as pool:
        for line in pool.imap(point, list(pairs(sys.argv[1]))):
            print(line, flush=True)
