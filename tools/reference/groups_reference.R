#!/usr/bin/Rscript
# SPDX-License-Identifier: GPL-3.0-or-later
# Reference values for the comparison of several groups, from R and its Debian packages
# (r-base-core, r-cran-car, r-cran-bayesfactor), independently of the program's code: one-way
# ANOVA (anova(aov())), eta squared from its sums of squares, Welch's ANOVA (oneway.test),
# Brown-Forsythe (car::leveneTest, center = median), Kruskal-Wallis (kruskal.test), the JZS
# Bayes factor of one factor (BayesFactor::anovaBF, rscaleFixed = "medium" = 0.5), Tukey HSD
# (TukeyHSD), and Games-Howell and Dunn from their formulas with ptukey, qtukey, pnorm and
# p.adjust(method = "holm").
#
# Run: Rscript tools/reference/groups_reference.R tests/reference  (writes groups-cases.csv)

suppressPackageStartupMessages({
  library(car)
  library(BayesFactor)
})
out <- commandArgs(trailingOnly = TRUE)[1]
if (is.na(out)) out <- "tests/reference"
num <- function(x) if (length(x) == 0 || is.na(x)) "nan" else sprintf("%.17g", x)
exactText <- function(v) {
  short <- sprintf("%.15g", v)
  ifelse(as.numeric(short) == v, short, sprintf("%.17g", v))
}
# qtukey to the digits ptukey has: the root of ptukey found to 1e-13 instead of qtukey's 1e-4.
qtukeyFine <- function(p, k, df) {
  uniroot(function(q) ptukey(q, k, df) - p, c(qtukey(p, k, df) * 0.99, qtukey(p, k, df) * 1.01),
          tol = 1e-13)$root
}

sets <- list()
add <- function(label, values, groups) {
  groups <- factor(groups, levels = unique(groups))
  sets[[length(sets) + 1]] <<- list(label = label, y = values, g = groups)
}
add("PlantGrowth", PlantGrowth$weight, as.character(PlantGrowth$group))
add("chickwts", chickwts$weight, as.character(chickwts$feed))
add("InsectSprays", InsectSprays$count, as.character(InsectSprays$spray))
# Four groups of unequal sizes.
add("four feeds, unequal sizes", c(60.8, 67, 65, 68.6, 61.7, 68.7, 67.7, 75, 73.3, 71.8, 69.6, 77.1, 75.2, 71.5,
                  61.9, 64.2, 63.1, 66.7, 60.3),
    rep(c("feed 1", "feed 2", "feed 3", "feed 4"), c(5, 5, 4, 5)))
add("ties and unequal sizes", c(1, 1, 2, 2, 2, 3, 2, 3, 3, 3, 4, 4, 5, 3, 4, 4, 5, 5, 5, 6, 6),
    rep(c("A", "B", "C", "D"), c(5, 4, 5, 7)))
add("large scale", c(1e300, 1.2e300, 0.9e300, 2e300, 2.2e300, 2.5e300, 1.5e300, 1.4e300, 1.6e300),
    rep(c("x", "y", "z"), each = 3))

omnibus <- c("label,groups,anova_F,anova_df2,anova_P,eta2,welch_F,welch_df2,welch_P,bf_F,bf_P,kw_H,kw_P,bf10")
pairs <- c("label,first,second,difference,tukey_low,tukey_high,tukey_P,gh_low,gh_high,gh_P,dunn_z,dunn_P")
for (s in sets) {
  y <- s$y; g <- s$g; lev <- levels(g); k <- length(lev)
  # Large values on a smaller scale where R's sums of squares would overflow; every statistic
  # but the differences is unchanged by scale.
  scale <- if (max(abs(y)) > 1e150) 2^-1000 else 1
  ys <- y * scale
  groupsText <- paste(sapply(lev, function(l) paste0(l, "=", paste(exactText(y[g == l]), collapse = " "))),
                      collapse = ";")
  a <- anova(aov(ys ~ g))
  eta2 <- a[1, 2] / sum(a[, 2])
  w <- oneway.test(ys ~ g, var.equal = FALSE)
  l <- leveneTest(ys ~ g, center = median)
  kw <- kruskal.test(ys ~ g)
  bf <- extractBF(anovaBF(ys ~ g, data = data.frame(ys = ys, g = g), progress = FALSE))$bf
  omnibus <- c(omnibus, paste(
    sprintf('"%s"', s$label), sprintf('"%s"', groupsText), num(a[1, 4]), num(a[2, 1]), num(a[1, 5]),
    num(eta2), num(w$statistic), num(w$parameter[2]), num(w$p.value), num(l[1, 2]), num(l[1, 3]),
    num(kw$statistic), num(kw$p.value), num(bf), sep = ","))

  th <- TukeyHSD(aov(ys ~ g), conf.level = 0.95)$g
  n <- tapply(ys, g, length); m <- tapply(ys, g, mean); v <- tapply(ys, g, var)
  N <- length(ys)
  r <- rank(ys); rm <- tapply(r, g, mean)
  ties <- table(ys); tieTerm <- sum(ties^3 - ties)
  dunnP <- c(); rows <- list()
  for (i in 1:(k - 1)) for (j in (i + 1):k) {
    a1 <- lev[i]; b1 <- lev[j]
    # TukeyHSD names its rows "later-earlier"
    tr <- th[paste0(b1, "-", a1), ]
    d <- m[[a1]] - m[[b1]]
    se <- sqrt(v[[a1]] / n[[a1]] + v[[b1]] / n[[b1]])
    df <- se^4 / ((v[[a1]] / n[[a1]])^2 / (n[[a1]] - 1) + (v[[b1]] / n[[b1]])^2 / (n[[b1]] - 1))
    ghP <- ptukey(abs(d) / se * sqrt(2), k, df, lower.tail = FALSE)
    half <- qtukeyFine(0.95, k, df) / sqrt(2) * se
    z <- (rm[[a1]] - rm[[b1]]) / sqrt((N * (N + 1) / 12 - tieTerm / (12 * (N - 1))) * (1 / n[[a1]] + 1 / n[[b1]]))
    dunnP <- c(dunnP, 2 * pnorm(-abs(z)))
    # Tukey's interval again with the finer quantile.
    qT <- qtukeyFine(0.95, k, N - k); seT <- sqrt(sum((ys - m[g])^2) / (N - k) / 2 * (1 / n[[a1]] + 1 / n[[b1]]))
    rows[[length(rows) + 1]] <- c(sprintf('"%s"', s$label), sprintf('"%s"', a1), sprintf('"%s"', b1),
      num(d / scale), num((d - qT * seT) / scale), num((d + qT * seT) / scale), num(tr[["p adj"]]),
      num((d - half) / scale), num((d + half) / scale), num(ghP), num(z))
  }
  holm <- p.adjust(dunnP, method = "holm")
  for (i in seq_along(rows)) pairs <- c(pairs, paste(c(rows[[i]], num(holm[i])), collapse = ","))
}
writeLines(c(omnibus, "", pairs), file.path(out, "groups-cases.csv"))
