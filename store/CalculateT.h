// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/TestDetails.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DataStore;
struct Module1;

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

// Runs the t-test once and, when storeResult is true, counts the result and stores it. Opens no
// window: the caller shows the outcome (and the refusal, if any).
TestRun CalculateT(DataStore& store, double mean1, double mean2, double sd1, double sd2,
                   std::int64_t n1, std::int64_t n2, bool storeResult, std::int64_t group1,
                   std::int64_t group2);

// The t-test on two stored groups, stored, as the t-test window and a reopened results file run
// it; a number that is no stored group gives only a refusal.
TestRun CalculateT(DataStore& store, std::int64_t group1, std::int64_t group2);

// The details of stored t-test result k, run again from its groups' statistics and values as the
// t-test ran it; nothing when k is no stored result or a group of it is no longer stored.
std::optional<TestDetails> storedTestDetails(const Module1& m, std::int64_t k);
