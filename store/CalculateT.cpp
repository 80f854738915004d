#include "store/CalculateT.h"

#include "stats/TextToNumber.h"
#include "store/DataStore.h"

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
