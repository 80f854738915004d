#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values of the studentized range distribution, computed at 50 digits (mpmath).

For k normal values and s^2 on df d.f., m = k - 1,
  P(Q > q)  = integral f(s) G(q s) ds,  G(w) = k integral phi(z) [Phi(z)^m - (Phi(z) - Phi(z-w))^m] dz
  P(Q <= q) = integral f(s) W(q s) ds,  W(w) = k integral phi(z) (Phi(z) - Phi(z-w))^m dz,
each tail on its own, so that both keep their digits. Each integral is a Gauss-Legendre rule on
pieces covering the range where its integrand is within e^-75 of its top (the range is found
with a rough scan in floating point; the sums are taken at 50 digits). The outer integral is in
t = log s. --check runs each point again with pieces half as long and a range wider by half and
prints how far apart the two answers are. For k = 2 the closed form through Student's t is used.

Run: python3 tools/reference/studentized_range_reference.py POINTS [--check]
POINTS holds lines "k,df,q"; prints "k,df,q,cdf,upper" lines (tests/reference/studentized-range.csv).
"""
import math
import sys
from multiprocessing import Pool
from mpmath import mp, mpf, erfc, exp, log, sqrt, pi, loggamma, betainc
from mpmath.calculus.quadrature import GaussLegendre

mp.dps = 50
NODES = GaussLegendre(mp).calc_nodes(4, mp.prec)  # 24 nodes
SQRT2 = sqrt(2)


def gl(f, a, b, pieces):
    total = mpf(0)
    a, b = mpf(a), mpf(b)
    for i in range(pieces):
        lo = a + (b - a) * i / pieces
        hi = a + (b - a) * (i + 1) / pieces
        half, mid = (hi - lo) / 2, (hi + lo) / 2
        total += half * sum(w * f(mid + half * x) for x, w in NODES)
    return total


def flog_Phi(x):
    if x > -30:
        return math.log(0.5 * math.erfc(-x / math.sqrt(2)))
    r = 1 / (x * x)
    return -x * x / 2 - 0.5 * math.log(2 * math.pi) - math.log(-x) + math.log(1 - r + 3 * r * r - 15 * r ** 3)


def flog_inner(z, w, k, upper):
    m = k - 1
    lphi = -z * z / 2 - 0.5 * math.log(2 * math.pi)
    a, b = flog_Phi(z), flog_Phi(z - w)
    if upper:
        r = math.exp(b - a)
        part = -math.expm1(m * math.log1p(-r)) if r < 1 else 1.0
        return math.log(k) + lphi + m * a + (math.log(part) if part > 0 else -1e300)
    d = a + math.log(-math.expm1(b - a)) if b < a else -1e300
    return math.log(k) + lphi + m * d


def span(logf, lo, hi, step, drop):
    xs = [lo + step * i for i in range(int((hi - lo) / step) + 1)]
    vs = [logf(x) for x in xs]
    top = max(vs)
    keep = [x for x, v in zip(xs, vs) if v > top - drop]
    return keep[0] - step, keep[-1] + step, top


def inner_mp(w, k, upper, fine):
    m = k - 1
    lo, hi, _ = span(lambda z: flog_inner(z, float(w), k, upper), -12, float(w) + 12, 0.02, 75 * (1.5 if fine else 1))
    width = 3 if k <= 10 else 1.5
    pieces = max(2, math.ceil((hi - lo) / width * (2 if fine else 1)))

    def f(z):
        pz = erfc(-z / SQRT2) / 2
        pzw = erfc(-(z - w) / SQRT2) / 2
        phi = exp(-z * z / 2) / sqrt(2 * pi)
        if upper:
            return k * phi * (pz ** m - (pz - pzw) ** m)
        return k * phi * (pz - pzw) ** m
    return gl(f, lo, hi, pieces)


def flog_inner_integral(w, k, upper):
    lo, hi, top = span(lambda z: flog_inner(z, w, k, upper), -12, w + 12, 0.05, 60)
    n = 200
    h = (hi - lo) / n
    s = sum(math.exp(flog_inner(lo + h * i, w, k, upper) - top) for i in range(n + 1)) * h
    return top + math.log(s)


def tail(q, k, df, upper, fine):
    df, q = mpf(df), mpf(q)
    a = df / 2
    logc = a * log(df) - loggamma(a) - (a - 1) * log(2)
    fdf, fq = float(df), float(q)
    flogc = float(logc)

    def flog(t):
        return flogc + fdf * t - fdf * math.exp(2 * t) / 2 + flog_inner_integral(fq * math.exp(t), k, upper)
    sigma = 1 / math.sqrt(2 * fdf)
    lo, hi, _ = span(flog, -60 * sigma, 12 * sigma, sigma / 4, 75 * (1.5 if fine else 1))
    pieces = max(2, math.ceil((hi - lo) / min(10.0 * sigma, 0.5) * (2 if fine else 1)))

    def f(t):
        s = exp(t)
        return exp(logc + df * t - df * s * s / 2) * inner_mp(q * s, k, upper, fine)
    return gl(f, lo, hi, pieces)


def point(args):
    k, df, q, check = args
    if k == 2:
        # The range of two normal values is sqrt(2) |Z1 - Z2| / sqrt(2): Q = sqrt(2) |t| on df d.f.
        t = mpf(q) / sqrt(2)
        up = betainc(mpf(df) / 2, mpf(1) / 2, 0, mpf(df) / (mpf(df) + t * t), regularized=True)
        return "%d,%s,%s,%s,%s" % (k, df, q, mp.nstr(1 - up, 20), mp.nstr(up, 20))
    up = tail(q, k, df, True, False)
    low = tail(q, k, df, False, False)
    line = "%d,%s,%s,%s,%s" % (k, df, q, mp.nstr(low, 20), mp.nstr(up, 20))
    if check:
        up2 = tail(q, k, df, True, True)
        low2 = tail(q, k, df, False, True)
        line += ",%s,%s" % (mp.nstr(abs(low2 / low - 1), 3), mp.nstr(abs(up2 / up - 1), 3))
    return line


if __name__ == "__main__":
    check = "--check" in sys.argv
    name = [a for a in sys.argv[1:] if a != "--check"][0]
    points = [l.strip().split(",") for l in open(name) if l.strip()]
    jobs = [(int(k), df, q, check) for k, df, q in points]
    print("k,df,q,cdf,upper" + (",cdf_check,upper_check" if check else ""))
    with Pool(2) as pool:
        for line in pool.imap(point, jobs):
            print(line, flush=True)
