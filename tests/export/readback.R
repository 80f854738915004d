# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a CSV table as an R user would (read.csv with its defaults, UTF-8) and writes, one line a
# column separated by tabs: its name, the class R gave it and its values, numbers with 17
# significant digits so that they read back as the same doubles.
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1], check.names = FALSE, fileEncoding = "UTF-8")
for (name in names(d)) {
  v <- d[[name]]
  text <- if (is.numeric(v)) sprintf("%.17g", as.numeric(v)) else as.character(v)
  text[is.na(v)] <- "NA"
  cat(name, class(v), text, sep = "\t")
  cat("\n")
}
