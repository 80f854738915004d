#!/usr/bin/Rscript
# SPDX-License-Identifier: GPL-3.0-or-later
# Reference values for the analyses of the test details that need the groups' values, from R and
# its Debian packages (r-base-core, r-cran-car, r-cran-bayesfactor), independently of the
# program's code. For pairs of groups (R's data sets sleep, ToothGrowth, PlantGrowth, chickwts
# and stress cases): Shapiro-Wilk's W and P of each group (shapiro.test), the Brown-Forsythe F
# and P (car::leveneTest, center = median), the Mann-Whitney U and P with the Hodges-Lehmann
# interval (wilcox.test(conf.int = TRUE), its roots found to 1e-12 instead of 1e-4), the median
# of all differences, and the JZS Bayes factor (BayesFactor's ttestBF).
#
# Run: Rscript tools/reference/values_reference.R tests/reference  (writes values-cases.csv)

suppressPackageStartupMessages({
  library(car)
  library(BayesFactor)
})

out <- commandArgs(trailingOnly = TRUE)[1]
if (is.na(out)) out <- "tests/reference"
num <- function(x) if (length(x) == 0 || is.na(x)) "nan" else sprintf("%.17g", x)
# Each value in the fewest digits that read back as the same double.
exactText <- function(v) {
  short <- sprintf("%.15g", v)
  ifelse(as.numeric(short) == v, short, sprintf("%.17g", v))
}
values <- function(x) paste(exactText(x), collapse = " ")
attempt <- function(expr) tryCatch(expr, error = function(e) NA)

pairs <- list()
add <- function(label, x, y) pairs[[length(pairs) + 1]] <<- list(label = label, x = x, y = y)

add("sleep: group 1 vs group 2", sleep$extra[sleep$group == 1], sleep$extra[sleep$group == 2])
add("ToothGrowth: OJ vs VC", ToothGrowth$len[ToothGrowth$supp == "OJ"],
    ToothGrowth$len[ToothGrowth$supp == "VC"])
pg <- split(PlantGrowth$weight, PlantGrowth$group)
add("PlantGrowth: ctrl vs trt1", pg$ctrl, pg$trt1)
add("PlantGrowth: ctrl vs trt2", pg$ctrl, pg$trt2)
add("PlantGrowth: trt1 vs trt2", pg$trt1, pg$trt2)
cw <- split(chickwts$weight, chickwts$feed)
add("chickwts: horsebean vs linseed", cw$horsebean, cw$linseed)
add("chickwts: soybean vs sunflower", cw$soybean, cw$sunflower)
add("chickwts: casein vs meatmeal", cw$casein, cw$meatmeal)

# Stress cases.
set.seed(20)
add("n 3 and 4, exact", c(1.1, 2.3, 3.9), c(2.0, 2.9, 4.4, 5.1))
add("n 2 and 2: 95% out of reach", c(1.5, 2.5), c(3.25, 4.75))
add("n 3 and 3: 90% reached", c(0.2, 1.7, 2.1), c(2.6, 3.3, 5.9))
add("n 5 and 6, skewed", c(0.1, 0.2, 0.4, 0.9, 6.5), c(1.2, 1.3, 1.9, 2.2, 3.8, 12))
add("n 11 and 12", round(rexp(11), 3), round(rnorm(12, 1), 3))
add("one value against 59", 1, 2:60)
add("heavy ties", c(1, 1, 1, 2, 2, 3, 3, 3, 3, 4), c(2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5))
add("a constant group", c(5, 5, 5, 5), c(4.1, 5.3, 6.2, 7.7, 3.9))
add("each group constant", c(2, 2, 2), c(3, 3, 3, 3))
distinct <- sample(1:100000, 99) / 1000
add("49 and 49 without ties: exact", distinct[1:49], distinct[50:98] + 3)
add("50 and 49 without ties: normal", distinct[1:50], distinct[51:99] + 3)
add("large t", c(10.01, 10.02, 10.03, 10.015, 10.025), c(1.01, 1.03, 1.02, 1.0, 1.04))
add("5000 normal values", round(rnorm(5000, 10, 2), 4), round(rnorm(40, 10.3, 2), 2))
add("5000 skewed values", round(rexp(5000), 4), round(rexp(60, 0.8), 4))

rows <- sapply(pairs, function(p) {
  x <- p$x
  y <- p$y
  sw <- function(v) {
    s <- attempt(shapiro.test(v))
    if (identical(s, NA)) c(NA, NA) else c(s$statistic, s$p.value)
  }
  g <- factor(rep(1:2, c(length(x), length(y))))
  lev <- attempt(leveneTest(c(x, y), g, center = median))
  lev <- if (identical(lev, NA)) c(NA, NA) else c(lev[1, "F value"], lev[1, "Pr(>F)"])
  # Where every difference is the same R finds no interval (no spread at the ends).
  w <- attempt(suppressWarnings(wilcox.test(x, y, conf.int = TRUE, tol.root = 1e-12)))
  if (identical(w, NA)) {
    w <- suppressWarnings(wilcox.test(x, y))
    w$conf.int <- structure(c(NA, NA), conf.level = NA)
  }
  tied <- length(unique(c(x, y))) < length(c(x, y))
  exact <- length(x) < 50 && length(y) < 50 && !tied
  conf <- attr(w$conf.int, "conf.level")
  # BayesFactor approximates for large t; those Bayes factors come from mpmath instead.
  bf <- if (length(x) >= 2 && length(y) >= 2 && (sd(x) > 0 || sd(y) > 0))
    withCallingHandlers(extractBF(ttestBF(x, y))$bf,
                        message = function(m) invokeRestart("muffleMessage"))
  else NA
  approximated <- FALSE
  if (!is.na(bf)) withCallingHandlers(ttestBF(x, y), message = function(m) {
    approximated <<- TRUE
    invokeRestart("muffleMessage")
  })
  if (approximated) bf <- NA
  paste(sprintf("\"%s\"", p$label), values(x), values(y), num(sw(x)[1]), num(sw(x)[2]),
        num(sw(y)[1]), num(sw(y)[2]), num(lev[1]), num(lev[2]), num(w$statistic),
        num(w$p.value), if (exact) "exact" else "normal", num(median(outer(x, y, "-"))),
        num(w$conf.int[1]), num(w$conf.int[2]), num(conf), num(bf), sep = ",")
})
writeLines(c(paste("label,group1,group2,w1,p1,w2,p2,levene_F,levene_P,U,P,method,shift,",
                   "low,high,confidence,bf10", sep = ""), rows),
           file.path(out, "values-cases.csv"))
