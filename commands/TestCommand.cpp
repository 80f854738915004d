// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a t-test is run: checks, one run of CalculateT, one message, the result on show.
#include "commands/TestCommand.h"

#include "platform/Platform.h"
#include "stats/TextToNumber.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"

#include <cmath>

namespace TestCommand {

namespace {

// The only call of CalculateT outside the store.
TestRun run(DataStore& store, const TestInput& input)
{
    return CalculateT(store, input);
}

TestInput storedGroups(const Module1& m, std::int64_t group1, std::int64_t group2)
{
    return {m.statistics(group1), m.statistics(group2), group1, group2, true};
}

} // namespace

void testGroups(DataStore& store, double first, double second)
{
    if (first == second) {
        platform().message("Groups must be different!");
        return;
    }
    const Module1& m = store.data();
    const std::int64_t group1 = truncateToInt64(first);
    const std::int64_t group2 = truncateToInt64(second);
    if (!m.isStoredGroup(group1) || !m.isStoredGroup(group2)) {
        platform().message("Invalid Group Number");
        return;
    }
    const TestRun result = run(store, storedGroups(m, group1, group2));
    store.showTest(result);
    if (result.refusal) platform().message(result.refusal);
}

void testSummaries(DataStore& store, const TypedSummaries& typed)
{
    // A SEM becomes the SD of its group: SD = SEM * sqrt(n).
    const bool sem = store.data().gDataFlag == Module1::kSEMEntry;
    const auto sd = [sem](double spread, std::int64_t n) {
        return sem ? std::sqrt(static_cast<double>(n)) * spread : spread;
    };
    TestInput input;
    input.first = {typed.mean1, 0, sd(typed.spread1, typed.n1), typed.n1};
    input.second = {typed.mean2, 0, sd(typed.spread2, typed.n2), typed.n2};
    store.showTest(run(store, input));
}

std::optional<TestRun> rerunStored(DataStore& store, std::int64_t group1, std::int64_t group2)
{
    const Module1& m = store.data();
    if (!m.isStoredGroup(group1) || !m.isStoredGroup(group2)) return std::nullopt;
    return run(store, storedGroups(m, group1, group2));
}

} // namespace TestCommand
