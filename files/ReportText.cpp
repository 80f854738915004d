// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ReportText.h"

#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <algorithm>

using NumberText::fittedNumber;
using NumberText::kColumnPad;
using NumberText::plain;
using NumberText::statistic;

namespace {

// Both layouts share everything but their separators and field widths.
struct Layout {
    const char* end;           // line terminator
    std::string valuesHeading; // line 4 of a group block
    std::string afterMean;     // between the fitted mean and SD
    std::string afterSD;       // between the fitted SD and SEM
    std::string afterSEM;      // between the fitted SEM and n
    std::size_t semWidth;
    std::string resultsHeading;
    std::string field; // between the fields of a result line
};

// "1, 5, 5, 5": values 1 .. n of group g; n is held as a double, so the loop compares in
// floating point and the last index is n truncated (the text "0" for an empty group).
std::string valueLine(const Module1& m, std::int64_t g)
{
    const double n = m.gStoredData[g][0];
    std::string line;
    for (std::int64_t j = 1; j <= n - 1 && j < Module1::kMaxValues; ++j)
        line += plain(m.gStoredData[g][j]) + ", ";
    const std::int64_t last = std::clamp<std::int64_t>(truncateToInt64(n), 0, Module1::kMaxValues);
    return line + plain(m.gStoredData[g][last]);
}

std::string build(const Module1& m, const Layout& layout)
{
    using enum Module1::StatisticRow;
    using enum Module1::TestRow;
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += layout.end;
    };
    const std::int64_t groups = std::min(m.gGroupNumber - 1, Module1::kMaxGroups);
    for (std::int64_t g = 1; g <= groups; ++g) {
        if (!m.isStoredGroup(g)) continue; // deleted: its number is not given again
        line("Group number " + NumberText::integer(g));
        line("Data values");
        line(valueLine(m, g));
        line(layout.valuesHeading);
        line(fittedNumber(statistic(m.gTheData[MeanRow][g]), 10) + layout.afterMean +
             fittedNumber(statistic(m.gTheData[SDRow][g]), 10) + layout.afterSD +
             fittedNumber(statistic(m.gTheData[SEMRow][g]), layout.semWidth) + layout.afterSEM +
             plain(m.gTheData[NRow][g]));
        line("");
    }
    const std::int64_t tests = std::min(m.gTestCount, Module1::kMaxTests);
    if (m.storedTestCount() > 0) {
        line("Results of t-tests");
        line(layout.resultsHeading);
        for (std::int64_t k = 1; k <= tests; ++k)
            if (m.isStoredTest(k))
                line(plain(m.gTTests[FirstGroupRow][k]) + layout.field +
                     plain(m.gTTests[SecondGroupRow][k]) + layout.field +
                     NumberText::pattern(m.gTTests[TRow][k]) + layout.field +
                     plain(m.gTTests[DFRow][k]) + layout.field +
                     (m.gTTests[LevelRow][k] == 0 ? std::string("Not significant")
                                                  : plain(m.gTTests[LevelRow][k])));
    }
    return out;
}

} // namespace

std::string resultsText(const Module1& m)
{
    const Layout file = {
        "\n", "Mean\t\tSD\t\tSEM\t\tn", "\t", "\t", "\t\t", 9, "Group 1\tGroup 2\tt\td.f.\tP-value",
        "\t"};
    return build(m, file);
}

std::string reportText(const Module1& m)
{
    const std::string pad(kColumnPad);
    const Layout report = {
        "\r", "Mean      " + pad + "SD        " + pad + "SEM       " + pad + "n", pad, pad, pad,
        10,   "Group 1    Group 2    t              d.f.       P-value",          pad};
    return build(m, report);
}
