// SPDX-License-Identifier: GPL-3.0-or-later
// A confidence interval's two bounds.
#pragma once

// The two bounds of a confidence interval; NaN where it is not defined.
struct Interval {
    double low = 0;
    double high = 0;
};
