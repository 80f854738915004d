// SPDX-License-Identifier: GPL-3.0-or-later
// One t-test as it was run, as the store keeps it on show and the windows show it.
#pragma once

#include "stats/TestDetails.h"

#include <cstdint>
#include <string>
#include <vector>

// One t-test as it was run: its outcome (heading, t, level, d.f., the test used, the result
// text: details.decision), everything behind it for the details window, and the two groups.
struct TestRun {
    TestDetails details;
    // The groups' numbers, 0 when they were typed as summary statistics, their names as shown
    // and their values (empty for summary statistics).
    std::int64_t group1 = 0, group2 = 0;
    std::string name1, name2;
    std::vector<double> values1, values2;
    // The refusal to show when the result was to be stored and the result store is full.
    const char* refusal = nullptr;
    // The number the result was stored under; 0 when it was not stored.
    std::int64_t stored = 0;

    const TTestOutcome& outcome() const { return details.decision; }
};
