// SPDX-License-Identifier: GPL-3.0-or-later
// P values adjusted for many tests: Holm and Benjamini-Hochberg.
#pragma once

#include <span>
#include <vector>

// P values adjusted for many tests, as R's p.adjust gives them: each adjusted P in the order of
// the P values given, never above 1. A NaN P stays NaN and is not counted among the tests, as R
// leaves out NA.
std::vector<double> holmAdjusted(std::span<const double> p);
std::vector<double> benjaminiHochbergAdjusted(std::span<const double> p);
