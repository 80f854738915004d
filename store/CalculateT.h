// SPDX-License-Identifier: GPL-3.0-or-later
// The t-test run once on two groups' statistics, and a stored result's details run again.
#pragma once

#include "stats/Module1.h"
#include "stats/TestDetails.h"
#include "store/TestRun.h"

#include <cstdint>
#include <optional>

class DataStore;
// What one t-test is run on: the two groups' statistics and numbers (0 for summary statistics
// typed), and whether the result is stored.
struct TestInput {
    StoredStatistics first, second;
    std::int64_t group1 = 0, group2 = 0;
    bool storeResult = false;
};

// Runs the t-test once and, when input.storeResult is true, counts the result and stores it.
// Opens no window and shows nothing: the caller shows the outcome (and the refusal, if any).
TestRun CalculateT(DataStore& store, const TestInput& input);

// The details of stored t-test result k, run again from its groups' statistics and values as the
// t-test ran it; nothing when k is no stored result or a group of it is no longer stored.
std::optional<TestDetails> storedTestDetails(const Module1& m, std::int64_t k);
