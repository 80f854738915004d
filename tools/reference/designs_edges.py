#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values for the paired and one-sample designs at the edges, with mpmath at 50 digits
and exact integers, independently of the program's code:

- the interval of Cohen's d_z (or d) at 90 %, 99 % and one-sided, from the noncentral t at an
  observed t on n - 1 d.f., up to n = 1e12 and t = 1e6: the noncentral t cdf integrated from its
  definition as extreme_reference.py does, inverted with Newton's method, divided by sqrt(n);
- the signed-rank P of 49 values without ties, from the exact distribution counted in integers,
  and of 50 values, from the normal approximation with the continuity correction.

Run: /usr/bin/python3 tools/reference/designs_edges.py > tests/reference/designs-edges.csv
"""
import mpmath as mp

mp.mp.dps = 50


# The noncentral t integrated from its definition, as extreme_reference.py does.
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




def quantile(t, nu, p):
    """The p quantile of Y = t S - Z, S = sqrt(chi2(nu) / nu): the noncentrality at which the
    observed t is the 1 - p point."""
    t = mp.mpf(t)
    nu = mp.mpf(nu)
    m = mp.sqrt(2 / nu) * mp.exp(mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2))
    sd = mp.sqrt(1 - m * m)
    spread = mp.sqrt(1 + (t * sd) ** 2)
    y = t * m + mp.sqrt(2) * mp.erfinv(2 * p - 1) * spread
    for _ in range(60):
        cdf, pdf = y_cdf_and_pdf(y, t, nu, m, sd)
        step = (cdf - p) / pdf
        step = max(min(step, 2 * spread), -2 * spread)
        y -= step
        if abs(step) <= mp.mpf(10) ** -30 * (abs(y) + spread):
            break
    return y


def effect_rows():
    out = ["label,t,n,lowtail,hightail,low,high"]
    cases = [
        ("t 3 at 11 pairs, 90%", "3", 11, "0.05", "0.05"),
        ("t -2.5 at 30 pairs, 99%", "-2.5", 30, "0.005", "0.005"),
        ("t 4 at 8 pairs, first greater 95%", "4", 8, "0.05", "0"),
        ("t -1 at 5 pairs, first less 90%", "-1", 5, "0", "0.1"),
        ("t 50 at 1e6 pairs, 99%", "50", 10**6, "0.005", "0.005"),
        ("t 1e3 at 1e9 pairs, first less 99%", "1e3", 10**9, "0", "0.01"),
        ("t 1e6 at 1e12 pairs, 90%", "1e6", 10**12, "0.05", "0.05"),
        ("t 2 at 1e12 pairs, first greater 90%", "2", 10**12, "0.1", "0"),
    ]
    for label, t, n, lowtail, hightail in cases:
        t = mp.mpf(t)
        sign = 1 if t > 0 else -1
        # For t below 0 the interval of |t| mirrored, its tails exchanged.
        low_tail, high_tail = (mp.mpf(lowtail), mp.mpf(hightail))
        if sign < 0:
            low_tail, high_tail = high_tail, low_tail
        root = mp.sqrt(n)
        low = quantile(abs(t), n - 1, low_tail) / root if low_tail > 0 else -mp.inf
        high = quantile(abs(t), n - 1, 1 - high_tail) / root if high_tail > 0 else mp.inf
        if sign < 0:
            low, high = -high, -low
        out.append(",".join([f'"{label}"', mp.nstr(t, 17), str(n), lowtail, hightail,
                             number(low), number(high)]))
    return out


def number(x):
    if mp.isinf(x):
        return "inf" if x > 0 else "-inf"
    return mp.nstr(x, 20)


def signed_rank_rows():
    out = ["label,n,values,v,p"]
    # 49 values: exact; every third value below 0.
    values = [-(i + 0.5) if i % 3 == 0 else i + 0.5 for i in range(1, 50)]
    n = len(values)
    v = sum(i for i, x in enumerate(sorted(values, key=abs), 1) if x > 0)
    counts = [0] * (n * (n + 1) // 2 + 1)
    counts[0] = 1
    for k in range(1, n + 1):
        for s in range(len(counts) - 1, k - 1, -1):
            counts[s] += counts[s - k]
    upper = sum(counts[v:])
    lower = sum(counts[: v + 1])
    p = min(1, 2 * mp.mpf(min(upper, lower)) / 2**n)
    out.append(",".join(['"49 values, exact"', str(n), " ".join(repr(x) for x in values), str(v),
                         mp.nstr(p, 20)]))
    # 50 values: the normal approximation.
    values = [-(i + 0.25) if i % 3 == 0 else i + 0.25 for i in range(1, 51)]
    n = len(values)
    v = sum(i for i, x in enumerate(sorted(values, key=abs), 1) if x > 0)
    centred = mp.mpf(v) - mp.mpf(n * (n + 1)) / 4
    z = (centred - mp.sign(centred) / 2) / mp.sqrt(mp.mpf(n * (n + 1) * (2 * n + 1)) / 24)
    p = mp.erfc(abs(z) / mp.sqrt(2))
    out.append(",".join(['"50 values, normal"', str(n), " ".join(repr(x) for x in values), str(v),
                         mp.nstr(p, 20)]))
    return out


if __name__ == "__main__":
    print("\n".join(effect_rows() + [""] + signed_rank_rows()))
