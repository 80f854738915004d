// SPDX-License-Identifier: GPL-3.0-or-later
// The results text file and the printed report of the stored groups and results.
#pragma once

#include <string>

struct Module1;

// The results text file: every stored group and every stored t-test result, columns separated
// by tabs, each line ending with a line feed.
std::string resultsText(const Module1& m);

// The printed report: the same content with blanks instead of tabs, lines separated by
// carriage returns, the last one included.
std::string reportText(const Module1& m);
