#!/usr/bin/Rscript
# SPDX-License-Identifier: GPL-3.0-or-later
# Reference values for the paired and one-sample designs of the test details, with their
# alternatives and confidence levels, from R (r-base-core, r-cran-bayesfactor), independently of
# the program's code: t.test(paired = TRUE) and t.test(mu = ), the interval of Cohen's d from
# the noncentral t (pt with ncp, inverted by uniroot to 1e-13), shapiro.test, wilcox.test
# (paired = TRUE or mu = , conf.int = TRUE, exact as R chooses, roots to 1e-12), the median of
# the Walsh averages, BayesFactor's ttestBF and the smallest n whose power.t.test(strict = TRUE)
# power reaches 80% and 90%. Also the independent design's one-sided and 90%/99% values:
# t.test(var.equal = TRUE and FALSE) and wilcox.test(conf.int = TRUE).
#
# Where the rank test's normal approximation cannot reach the level chosen, R lowers the level;
# for alternative = "less" it checks the level at half its value (so that the sleep data at 99%
# get a 98% interval), which the program does not copy: the "less" interval is taken here from
# the mirrored test, "greater" on the values' negatives, which R checks at the level itself.
#
# Run: Rscript tools/reference/designs_reference.R tests/reference  (writes designs-cases.csv)

suppressPackageStartupMessages(library(BayesFactor))

out <- commandArgs(trailingOnly = TRUE)[1]
if (is.na(out)) out <- "tests/reference"
num <- function(x) if (length(x) == 0 || is.na(x)) "nan" else if (is.infinite(x)) (if (x > 0) "inf" else "-inf") else sprintf("%.17g", x)
exactText <- function(v) {
  short <- sprintf("%.15g", v)
  ifelse(as.numeric(short) == v, short, sprintf("%.17g", v))
}
values <- function(x) paste(exactText(x), collapse = " ")

cases <- list()
add <- function(label, design, x, y = numeric(0), mu = 0, alternative = "two.sided", conf = 0.95)
  cases[[length(cases) + 1]] <<- list(label = label, design = design, x = x, y = y, mu = mu,
                                      alternative = alternative, conf = conf)

s1 <- sleep$extra[sleep$group == 1]
s2 <- sleep$extra[sleep$group == 2]
for (alt in c("two.sided", "greater", "less"))
  for (conf in c(0.9, 0.95, 0.99))
    add(paste("sleep paired", alt, conf), "paired", s1, s2, 0, alt, conf)
add("sleep group 1 against 0", "one", s1)
add("sleep group 2 against 1, greater 90%", "one", s2, mu = 1, alternative = "greater", conf = 0.9)
add("sleep group 2 against 3, less 99%", "one", s2, mu = 3, alternative = "less", conf = 0.99)
pg <- split(PlantGrowth$weight, PlantGrowth$group)
add("PlantGrowth ctrl and trt1 paired by position, less 99%", "paired", pg$ctrl, pg$trt1,
    alternative = "less", conf = 0.99)
add("PlantGrowth trt2 against 5", "one", pg$trt2, mu = 5)
tg <- split(ToothGrowth$len, ToothGrowth$supp)
add("ToothGrowth OJ and VC paired, ties", "paired", tg$OJ, tg$VC)
add("ToothGrowth OJ and VC paired, ties, greater", "paired", tg$OJ, tg$VC, alternative = "greater")
add("women height against 60, greater", "one", women$height, mu = 60, alternative = "greater")

set.seed(30)
distinct <- sample(1:100000, 100) / 1000
add("49 pairs without ties: exact", "paired", distinct[1:49] + 0.4, distinct[51:99])
add("50 pairs without ties: normal", "paired", distinct[1:50] + 0.4, distinct[51:100])
add("49 values against 50, exact, 99%", "one", distinct[1:49], mu = 50, conf = 0.99)
add("zero differences among pairs", "paired", c(1, 2, 3, 4, 5, 6, 7.5, 9),
    c(1, 1.5, 2, 4, 3.25, 7, 6, 6.75))
add("2 pairs: 95% out of reach", "paired", c(1.5, 2.5), c(1.25, 3.75))
add("3 values against 0, greater", "one", c(0.3, 1.9, 2.2), alternative = "greater")
add("5 pairs, 90%", "paired", c(10.2, 11.9, 9.4, 12.8, 10.1), c(9.1, 11.0, 9.9, 11.3, 8.6),
    conf = 0.9)
add("heavy ties against 3", "one", c(1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6), mu = 3)
add("large values with a small spread", "paired", 1e6 + c(0.11, 0.13, 0.12, 0.19, 0.15, 0.1),
    1e6 + c(0.1, 0.1, 0.11, 0.12, 0.13, 0.09))
add("skewed, 20 values against 1", "one", round(rexp(20), 3), mu = 1, alternative = "less")

walshMedian <- function(x) {
  w <- outer(x, x, "+") / 2
  median(w[!lower.tri(w)])
}
# The noncentrality interval of t on df d.f. inverted from pt, over sqrt(n).
effectInterval <- function(t, df, n, alternative, conf) {
  alpha <- 1 - conf
  ncpAt <- function(p) {
    f <- function(ncp) pt(t, df, ncp) - p
    span <- abs(t) + 10 + 10 * sqrt(1 + t^2 / (2 * df))
    uniroot(f, c(t - span, t + span), tol = 1e-13)$root
  }
  low <- if (alternative == "less") -Inf else ncpAt(if (alternative == "two.sided") 1 - alpha / 2 else 1 - alpha)
  high <- if (alternative == "greater") Inf else ncpAt(if (alternative == "two.sided") alpha / 2 else alpha)
  c(low, high) / sqrt(n)
}
smallestN <- function(d, power, type) {
  n <- 2
  while (power.t.test(n = n, delta = abs(d), sd = 1, type = type, strict = TRUE)$power < power)
    n <- n + 1
  n
}

rows <- sapply(cases, function(k) {
  x <- k$x
  y <- k$y
  v <- if (k$design == "paired") x - y else x
  mu <- k$mu
  n <- length(v)
  tt <- t.test(v, mu = mu, alternative = k$alternative, conf.level = k$conf)
  sd1 <- sd(v)
  d <- (mean(v) - mu) / sd1
  di <- effectInterval(unname(tt$statistic), n - 1, n, k$alternative, k$conf)
  sw <- if (n >= 3) shapiro.test(v) else list(statistic = NA, p.value = NA)
  w <- suppressWarnings(wilcox.test(v, mu = mu, alternative = k$alternative, conf.int = TRUE,
                                    conf.level = k$conf, tol.root = 1e-12))
  if (k$alternative == "less") {
    m <- suppressWarnings(wilcox.test(-v, mu = -mu, alternative = "greater", conf.int = TRUE,
                                      conf.level = k$conf, tol.root = 1e-12))
    w$conf.int <- structure(-rev(m$conf.int), conf.level = attr(m$conf.int, "conf.level"))
  }
  exact <- grepl("exact", w$method)
  achieved <- attr(w$conf.int, "conf.level")
  if (exact) {
    # R gives the achieved level to 2 digits; the program gives it in full.
    alpha <- 1 - k$conf
    two <- k$alternative == "two.sided"
    qu <- qsignrank(if (two) alpha / 2 else alpha, n)
    if (qu == 0) qu <- 1
    a <- (if (two) 2 else 1) * psignrank(trunc(qu) - 1, n)
    achieved <- if (a - alpha > alpha / 2) 1 - a else k$conf
  }
  bf <- if (k$design == "paired") ttestBF(x, y, paired = TRUE) else ttestBF(x, mu = mu)
  bf <- exp(bf@bayesFactor$bf)
  type <- if (k$design == "paired") "paired" else "one.sample"
  c(sprintf("\"%s\"", k$label), k$design, k$alternative, num(k$conf), num(mu), values(x),
    values(y), num(tt$statistic), num(tt$parameter), num(tt$p.value),
    num(mean(v) - mu), num(tt$stderr), num(tt$conf.int[1] - mu), num(tt$conf.int[2] - mu), num(d),
    num(di[1]), num(di[2]), num(sw$statistic), num(sw$p.value), num(w$statistic),
    num(w$p.value), if (exact) "exact" else "normal", num(walshMedian(v + 0)),
    num(w$conf.int[1]), num(w$conf.int[2]), num(achieved), num(bf),
    num(smallestN(d, 0.8, type)), num(smallestN(d, 0.9, type)))
})

header <- paste("label,design,alternative,conf,mu,x,y,t,df,p,difference,se,low,high,d,dlow,dhigh,",
                "w,wp,v,vp,method,median,mlow,mhigh,achieved,bf10,n80,n90", sep = "")
lines <- c(header, apply(rows, 2, paste, collapse = ","))

# The independent design with the alternative and confidence chosen.
ind <- list()
addInd <- function(label, x, y, alternative, conf)
  ind[[length(ind) + 1]] <<- list(label = label, x = x, y = y, alternative = alternative, conf = conf)
for (alt in c("two.sided", "greater", "less"))
  for (conf in c(0.9, 0.99))
    addInd(paste("sleep groups", alt, conf), s1, s2, alt, conf)
addInd("PlantGrowth ctrl and trt2, exact, greater 90%", pg$ctrl, pg$trt2, "greater", 0.9)
addInd("PlantGrowth ctrl and trt2, exact, less 99%", pg$ctrl, pg$trt2, "less", 0.99)
addInd("ToothGrowth OJ and VC, less 90%", tg$OJ, tg$VC, "less", 0.9)
indRows <- sapply(ind, function(k) {
  s <- t.test(k$x, k$y, var.equal = TRUE, alternative = k$alternative, conf.level = k$conf)
  w <- t.test(k$x, k$y, alternative = k$alternative, conf.level = k$conf)
  r <- suppressWarnings(wilcox.test(k$x, k$y, alternative = k$alternative, conf.int = TRUE,
                                    conf.level = k$conf, tol.root = 1e-12))
  c(sprintf("\"%s\"", k$label), k$alternative, num(k$conf), values(k$x), values(k$y),
    num(s$statistic), num(s$p.value), num(s$conf.int[1]), num(s$conf.int[2]),
    num(w$statistic), num(w$p.value), num(w$conf.int[1]), num(w$conf.int[2]),
    num(r$statistic), num(r$p.value), num(r$conf.int[1]), num(r$conf.int[2]))
})
lines <- c(lines, "",
           "label,alternative,conf,x,y,student,studentp,studentlow,studenthigh,welch,welchp,welchlow,welchhigh,u,up,ulow,uhigh",
           apply(indRows, 2, paste, collapse = ","))
writeLines(lines, file.path(out, "designs-cases.csv"))
