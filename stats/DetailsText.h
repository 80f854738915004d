// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts and the HTML table rows that the details of every design write alike.
#pragma once

#include "stats/Interval.h"
#include "stats/SampleSize.h"

#include <initializer_list>
#include <string>

namespace DetailsText {
// x to digits significant digits.
std::string number(double x, int digits = 4);
// Enough digits for two values to read differently when they differ: at least minimum, more
// when the difference is small against the values, up to 15.
int distinctDigits(double a, double b, int minimum);
// The two bounds of an interval, with the digits that tell them apart.
std::string interval(const Interval& i);
// Shapiro-Wilk's W to 4 digits, or as many more as keep W below 1 from reading as 1.
std::string wText(double w);
// A planned group size: the number, "more than 1e9", or "none".
std::string planText(const SampleSizePlan& plan);
// One row of an HTML table: each text escaped in a cell of that kind ("th" or "td").
void appendHtmlRow(std::string& rows, const char* cell, std::initializer_list<std::string> cells);
} // namespace DetailsText
