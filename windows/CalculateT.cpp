/*
 * Runs a t-test from summary statistics, shows its text in the t-test window and records the
 * test's inputs in a file-local optional that lastShownTest exposes to the test details window.
 * The details window is refreshed only when it is already open, and the result is stored only when
 * store is true.
 */
#include "windows/CalculateT.h"

#include "platform/Platform.h"
#include "stats/Module1.h"
#include "stats/TTest.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QLabel>

#include <algorithm>
#include <optional>

namespace {

std::optional<ShownTest> shown;

std::vector<double> storedValues(std::int64_t group)
{
    using namespace Module1;
    // Group numbers outside 1 to gGroupNumber-1 or above kMaxGroups give no values, as for groups
    // typed as summary statistics.
    if (group < 1 || group >= gGroupNumber || group > kMaxGroups) return {};
    // Slot 0 of a group's row holds its count; the values start at slot 1, and the count is
    // clamped to 0..kMaxValues.
    const auto n = static_cast<std::int64_t>(gStoredData[group][0]);
    return std::vector<double>(&gStoredData[group][1],
                               &gStoredData[group][1] + std::clamp<std::int64_t>(n, 0, kMaxValues));
}

} // namespace

const ShownTest* lastShownTest()
{
    // Null until CalculateT has run once.
    return shown ? &*shown : nullptr;
}

namespace Module1 {

void CalculateT(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                std::int64_t n2, bool store, std::int64_t group1, std::int64_t group2)
{
    const TTestOutcome r = tTest(mean1, mean2, sd1, sd2, n1, n2);
    openOrCreateInstance<TTestWindow>()->showResult(r.text);
    shown = ShownTest{
        mean1, mean2, sd1, sd2, n1, n2, group1, group2, storedValues(group1), storedValues(group2)};
    if (TestDetailsWindow* details = openInstance<TestDetailsWindow>()) details->showTest(*shown);
    // The result is shown before storing, so it stays on screen even when the store is full.
    if (store && !storeTestResult(group1, group2, r.t, r.level, r.df))
        platform().message(kTooManyTests);
}

} // namespace Module1
