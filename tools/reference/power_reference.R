#!/usr/bin/Rscript
# SPDX-License-Identifier: GPL-3.0-or-later
# Reference values for the sample-size planning from R (r-base-core), independently of the
# program's code: the n per group (unrounded) and the power of the two-sided pooled t-test
# counting both tails, power.t.test(strict = TRUE) with its root found to 1e-10. R's pt turns to
# a normal approximation beyond 4e5 d.f.; power_reference.py covers the cases beyond.
#
# Run: Rscript tools/reference/power_reference.R tests/reference  (writes power-cases.csv)

out <- commandArgs(trailingOnly = TRUE)[1]
if (is.na(out)) out <- "tests/reference"
num <- function(x) if (length(x) == 0 || is.na(x)) "nan" else sprintf("%.17g", x)

# Sample sizes: delta (= g, sd 1), level, power -> unrounded n per group; and power at n.
plans <- list(
  list("sleep g", 0.796935239191120749, 0.05, 0.8),
  list("sleep g 90%", 0.796935239191120749, 0.05, 0.9),
  list("medium", 0.5, 0.05, 0.8),
  list("small", 0.2, 0.05, 0.9),
  list("large, 1%", 1.2, 0.01, 0.95),
  list("huge g", 3, 0.05, 0.8),
  list("0.1%", 0.8, 0.001, 0.99),
  list("negative g", -0.65, 0.05, 0.8),
  list("power below level", 0.4, 0.2, 0.3),
  list("loose level", 0.3, 0.5, 0.6)
)
planRows <- sapply(plans, function(p) {
  n <- power.t.test(delta = abs(p[[2]]), sd = 1, sig.level = p[[3]], power = p[[4]],
                    strict = TRUE, tol = 1e-10)$n
  paste(sprintf("\"%s\"", p[[1]]), num(p[[2]]), num(p[[3]]), num(p[[4]]), num(n), sep = ",")
})
powers <- list(
  list("n 2", 0.8, 0.05, 2), list("n 3", 1.5, 0.05, 3), list("n 26", 0.796935239191120749, 0.05, 26),
  list("n 64", 0.5, 0.05, 64), list("n 1000 small g", 0.05, 0.05, 1000),
  list("g 0", 0, 0.05, 20), list("1%", 1, 0.01, 15), list("n 100000", 0.01, 0.05, 100000)
)
powerRows <- sapply(powers, function(p) {
  power <- power.t.test(n = p[[4]], delta = p[[2]], sd = 1, sig.level = p[[3]],
                        strict = TRUE)$power
  paste(sprintf("\"%s\"", p[[1]]), num(p[[2]]), num(p[[3]]), p[[4]], num(power), sep = ",")
})
writeLines(c("label,g,alpha,power,n", planRows, "", "label,g,alpha,perGroup,power", powerRows),
           file.path(out, "power-cases.csv"))
