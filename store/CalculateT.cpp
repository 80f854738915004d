// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/CalculateT.h"

#include "stats/TextToNumber.h"
#include "store/DataStore.h"

#include <algorithm>

namespace {

std::vector<double> storedValues(const Module1& m, std::int64_t group)
{
    std::int64_t n = 0;
    const double* values = m.storedValues(group, n);
    return values ? std::vector<double>(values, values + n) : std::vector<double>();
}

} // namespace

TestRun CalculateT(DataStore& store, double mean1, double mean2, double sd1, double sd2,
                   std::int64_t n1, std::int64_t n2, bool storeResult, std::int64_t group1,
                   std::int64_t group2)
{
    const Module1& m = store.data();
    TestRun run;
    run.group1 = group1;
    run.group2 = group2;
    run.name1 = group1 > 0 ? m.groupName(group1) : "Group 1";
    run.name2 = group2 > 0 ? m.groupName(group2) : "Group 2";
    run.values1 = storedValues(m, group1);
    run.values2 = storedValues(m, group2);
    // Everything the details show, the analyses of the values included, is computed here once.
    std::optional<GroupValues> values;
    if (!run.values1.empty() && !run.values2.empty())
        values = GroupValues{run.values1, run.values2};
    run.details = testDetails(mean1, mean2, sd1, sd2, n1, n2, values);
    const TTestOutcome& r = run.outcome();
    if (storeResult && !store.storeTestResult(group1, group2, r.t, r.level, r.df))
        run.refusal = Module1::kTooManyTests;
    else if (storeResult)
        run.stored = m.gTestCount;
    return run;
}

TestRun CalculateT(DataStore& store, std::int64_t group1, std::int64_t group2)
{
    const Module1& m = store.data();
    if (!m.isStoredGroup(group1) || !m.isStoredGroup(group2)) {
        TestRun none;
        none.refusal = "Invalid Group Number";
        return none;
    }
    auto n = [&m](std::int64_t g) { return truncateToInt64(m.gTheData[Module1::NRow][g]); };
    return CalculateT(store, m.gTheData[Module1::MeanRow][group1],
                      m.gTheData[Module1::MeanRow][group2], m.gTheData[Module1::SDRow][group1],
                      m.gTheData[Module1::SDRow][group2], n(group1), n(group2), true, group1,
                      group2);
}

std::optional<TestDetails> storedTestDetails(const Module1& m, std::int64_t k)
{
    if (!m.isStoredTest(k)) return std::nullopt;
    const std::int64_t g1 = truncateToInt64(m.gTTests[Module1::FirstGroupRow][k]);
    const std::int64_t g2 = truncateToInt64(m.gTTests[Module1::SecondGroupRow][k]);
    if (!m.isStoredGroup(g1) || !m.isStoredGroup(g2)) return std::nullopt;
    const std::vector<double> values1 = storedValues(m, g1);
    const std::vector<double> values2 = storedValues(m, g2);
    std::optional<GroupValues> values;
    if (!values1.empty() && !values2.empty()) values = GroupValues{values1, values2};
    auto n = [&m](std::int64_t g) { return truncateToInt64(m.gTheData[Module1::NRow][g]); };
    return testDetails(m.gTheData[Module1::MeanRow][g1], m.gTheData[Module1::MeanRow][g2],
                       m.gTheData[Module1::SDRow][g1], m.gTheData[Module1::SDRow][g2], n(g1), n(g2),
                       values);
}
