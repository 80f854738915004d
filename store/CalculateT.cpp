// SPDX-License-Identifier: GPL-3.0-or-later
// One t-test run from a test input, stored when asked, with everything the details show.
#include "store/CalculateT.h"

#include "stats/TextToNumber.h"
#include "store/DataStore.h"

#include <algorithm>

namespace {

// Copies the group's values into a vector that the run owns, so the run keeps them after the store
// changes.
std::vector<double> storedValues(const Module1& m, std::int64_t group)
{
    const std::span<const double> values = m.storedValues(group);
    return {values.begin(), values.end()};
}

} // namespace

TestRun CalculateT(DataStore& store, const TestInput& input)
{
    const Module1& m = store.data();
    TestRun run;
    run.group1 = input.group1;
    run.group2 = input.group2;
    // Group number 0 means typed summary statistics, which take the default names.
    run.name1 = input.group1 > 0 ? m.groupName(input.group1) : "Group 1";
    run.name2 = input.group2 > 0 ? m.groupName(input.group2) : "Group 2";
    run.values1 = storedValues(m, input.group1);
    run.values2 = storedValues(m, input.group2);
    // Everything the details show, the analyses of the values included, is computed here once.
    std::optional<GroupValues> values;
    // The value-based analyses run only when both groups have values; otherwise testDetails works
    // from means, SDs and n alone. The spans point into run.values1 and run.values2, which outlive
    // the call.
    if (!run.values1.empty() && !run.values2.empty())
        values = GroupValues{run.values1, run.values2};
    const StoredStatistics& a = input.first;
    const StoredStatistics& b = input.second;
    // No choices are passed, so the details use DetailsChoices' defaults.
    run.details = testDetails(a.mean, b.mean, a.sd, b.sd, a.n, b.n, values);
    const TTestOutcome& r = run.outcome();
    // A refused store still returns the details and outcome, with refusal set. On success, stored
    // is gTestCount, the number the new result was stored under.
    if (input.storeResult && !store.storeTestResult(input.group1, input.group2, r.t, r.level, r.df))
        run.refusal = Module1::kTooManyTests;
    else if (input.storeResult)
        run.stored = m.gTestCount;
    return run;
}

std::optional<TestDetails> storedTestDetails(const Module1& m, std::int64_t k)
{
    // The details are recomputed from the groups' current statistics and values, not from the
    // stored t, level and df. Nothing is returned when either group is no longer stored.
    if (!m.isStoredTest(k)) return std::nullopt;
    const std::int64_t g1 = m.storedTest(k).group1, g2 = m.storedTest(k).group2;
    if (!m.isStoredGroup(g1) || !m.isStoredGroup(g2)) return std::nullopt;
    const std::vector<double> values1 = storedValues(m, g1);
    const std::vector<double> values2 = storedValues(m, g2);
    std::optional<GroupValues> values;
    // As in CalculateT, both groups need values for the value-based analyses; the local vectors
    // outlive the call.
    if (!values1.empty() && !values2.empty()) values = GroupValues{values1, values2};
    const StoredStatistics a = m.statistics(g1), b = m.statistics(g2);
    return testDetails(a.mean, b.mean, a.sd, b.sd, a.n, b.n, values);
}
