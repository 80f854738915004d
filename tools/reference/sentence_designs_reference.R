#!/usr/bin/Rscript
# SPDX-License-Identifier: GPL-3.0-or-later
# Reference sentences of the paired and one-sample designs and of the comparison of several
# groups, written by R from its own numbers with the sentence's rounding rules, independently of
# the program's code: t.test(paired = TRUE) and t.test(mu = ) with the alternative and confidence
# chosen, Cohen's d (d_z for pairs) with its interval from the noncentral t (pt with ncp,
# inverted by uniroot to 1e-13); oneway.test and anova(lm()) with eta squared and its interval
# from the noncentral F (pf with ncp, inverted by uniroot), lambda / (lambda + N).
#
# Run: Rscript tools/reference/sentence_designs_reference.R  (prints the sentences)

minus <- "\u2212"
num <- function(x) {
  if (is.infinite(x)) return(if (x > 0) "\u221e" else paste0(minus, "\u221e"))
  m <- abs(x)
  text <- if (m == 0) "0.00" else if (m >= 0.01) sprintf("%.2f", m) else {
    e <- floor(log10(as.numeric(sprintf("%.2e", m))))
    sprintf("%.*f", 2 - e, m)
  }
  if (x < 0) paste0(minus, text) else text
}
pText <- function(p) {
  if (p < 0.001) return("p < .001")
  d <- 3
  t <- sprintf("%.*f", d, p)
  while (d < 6 && t %in% c("0.050", "0.010") && p != 0.05 && p != 0.01) {
    d <- d + 1
    t <- sprintf("%.*f", d, p)
  }
  paste0("p = ", substring(t, 2))
}
dfText <- function(df) if (df == floor(df)) sprintf("%d", as.integer(df)) else num(df)
group <- function(name, v) sprintf("%s (M = %s, SD = %s, n = %d)", name, num(mean(v)), num(sd(v)),
                                   length(v))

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

# ", t(9) = -4.06, p = .003, d_z = -1.28, 95% CI [...]." with the verdict before it.
tClause <- function(v, mu, alternative, conf, effect, from = "") {
  tt <- t.test(v, mu = mu, alternative = alternative, conf.level = conf)
  n <- length(v)
  d <- (mean(v) - mu) / sd(v)
  ci <- suppressWarnings(effectInterval(unname(tt$statistic), n - 1, n, alternative, conf))
  verdict <- if (tt$p.value < 0.05) paste0(" differed", from, ", ") else
    paste0(" did not differ significantly", from, ", ")
  sided <- if (alternative == "two.sided") "" else "one-sided "
  paste0(verdict, "t(", dfText(unname(tt$parameter)), ") = ", num(unname(tt$statistic)), ", ",
         sided, pText(tt$p.value), ", ", effect, " = ", num(d), ", ", round(100 * conf), "% CI [",
         num(ci[1]), ", ", num(ci[2]), "].")
}
paired <- function(label, x, y, n1, n2, alternative = "two.sided", conf = 0.95)
  cat(label, "\n", group(n1, x), " and ", group(n2, y),
      tClause(x - y, 0, alternative, conf, "d_z"), "\n\n", sep = "")
oneSample <- function(label, x, y, n1, n2, mu, alternative = "two.sided", conf = 0.95) {
  from <- paste0(" from ", sub("^-", minus, format(mu, digits = 15)))
  cat(label, "\n", group(n1, x), tClause(x, mu, alternative, conf, "d", from), " ",
      group(n2, y), tClause(y, mu, alternative, conf, "d", from), "\n\n", sep = "")
}

s1 <- sleep$extra[sleep$group == 1]
s2 <- sleep$extra[sleep$group == 2]
paired("sleep paired", s1, s2, "Group 1", "Group 2")
paired("sleep paired, less, 90%", s1, s2, "Group 1", "Group 2", "less", 0.9)
tg <- split(ToothGrowth$len, ToothGrowth$supp)
paired("ToothGrowth OJ and VC paired, greater, 99%", tg$OJ, tg$VC, "OJ", "VC", "greater", 0.99)
oneSample("sleep against 0", s1, s2, "Group 1", "Group 2", 0)
pg <- split(PlantGrowth$weight, PlantGrowth$group)
oneSample("PlantGrowth ctrl and trt2 against 5, greater, 90%", pg$ctrl, pg$trt2, "ctrl", "trt2",
          5, "greater", 0.9)
oneSample("sleep against -0.5, less", s1, s2, "Group 1", "Group 2", -0.5, "less")

# Several groups: the F test's sentence, with eta squared and its interval from the noncentral F.
etaInterval <- function(f, df1, df2, total, conf = 0.95) {
  alpha <- 1 - conf
  ncpAt <- function(p) {
    g <- function(ncp) pf(f, df1, df2, ncp) - p
    if (g(0) < 0) return(0)
    uniroot(g, c(0, 1000 + 100 * f * df1), tol = 1e-13)$root
  }
  lambda <- c(ncpAt(1 - alpha / 2), ncpAt(alpha / 2))
  lambda / (lambda + total)
}
fSentence <- function(label, values, groups, welch) {
  g <- split(values, groups)
  parts <- mapply(group, names(g), g)
  head <- paste0(paste(parts[-length(parts)], collapse = ", "), ", and ", parts[length(parts)])
  if (welch) {
    w <- oneway.test(values ~ groups)
    f <- unname(w$statistic); df <- unname(w$parameter); p <- w$p.value
    name <- "Welch's F("
  } else {
    a <- anova(lm(values ~ groups))
    f <- a$`F value`[1]; df <- c(a$Df[1], a$Df[2]); p <- a$`Pr(>F)`[1]
    name <- "F("
  }
  a <- anova(lm(values ~ groups))
  eta <- a$`Sum Sq`[1] / sum(a$`Sum Sq`)
  ci <- etaInterval(a$`F value`[1], a$Df[1], a$Df[2], length(values))
  verdict <- if (p < 0.05) " differed, " else " did not differ significantly, "
  cat(label, "\n", head, verdict, name, dfText(df[1]), ", ", dfText(df[2]), ") = ", num(f), ", ",
      pText(p), ", \u03b7\u00b2 = ", num(eta), ", 95% CI [", num(ci[1]), ", ", num(ci[2]), "].\n\n",
      sep = "")
}
fSentence("PlantGrowth, one-way ANOVA", PlantGrowth$weight, PlantGrowth$group, FALSE)
fSentence("PlantGrowth, Welch's ANOVA", PlantGrowth$weight, PlantGrowth$group, TRUE)
# A group without spread: Welch's ANOVA does not exist, so the one-way ANOVA is named.
flat <- c(pg$ctrl, pg$trt1, rep(5, 5))
fSentence("PlantGrowth ctrl, trt1 and five values of 5", flat,
          factor(rep(c("ctrl", "trt1", "flat"), c(10, 10, 5)), levels = c("ctrl", "trt1", "flat")),
          FALSE)
# Kruskal-Wallis, named where the ranks are chosen: H with its d.f. and no effect size.
k <- kruskal.test(weight ~ group, PlantGrowth)
cat("PlantGrowth, Kruskal-Wallis\nH(", dfText(unname(k$parameter)), ") = ", num(unname(k$statistic)),
    ", ", pText(k$p.value), ".\n", sep = "")
