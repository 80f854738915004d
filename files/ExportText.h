// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV tables of the stored groups and t-test results, for R, Python and spreadsheets.
#pragma once

#include "stats/TestDetails.h"

#include <optional>
#include <span>
#include <string>

struct Module1;

// Comma-separated tables for other programs (R, Python, spreadsheets), as RFC 4180 writes them:
// UTF-8 without a byte-order mark, lines ending in CR LF, a header line naming the columns.
// Numbers are the shortest text that reads back as the same double (never more than 17
// significant digits); a number that is undefined is NA and an infinite one Inf or -Inf, as R's
// read.csv reads them (Python's float() reads Inf but not NA). A name is quoted when it holds a
// comma, a quote, a line break or a blank, or when it would read as a number.

// One row per stored t-test result: its groups, the test used, t (signed as the difference
// group 1 - group 2) and d.f. (Welch's unrounded), the exact P with Holm's and Benjamini and
// Hochberg's adjustments over the pairs of groups tested (a pair tested again is one
// hypothesis: each of its rows gets the pair's adjusted P), the difference of means and Hedges'
// g with their 95 % intervals, and the Mann-Whitney P. details[k - 1] holds the details of
// stored test k, computed again from its groups; nothing when a group of it was deleted. A
// deleted result has no row; the others keep their numbers.
std::string resultsCsv(const Module1& m, std::span<const std::optional<TestDetails>> details);

// One column per stored group, its name as the header and its values below; shorter columns
// end in empty cells. The import reads it back as the same groups.
std::string groupsCsv(const Module1& m);

// A number as the tables above write it.
std::string csvNumber(double x);
