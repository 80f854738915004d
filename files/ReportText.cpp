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

// "1, 5, 5, 5": the values of group g; "0" for a group without values, which the file reader
// takes as a group of no values.
std::string valueLine(const Module1& m, std::int64_t g)
{
    const std::span<const double> values = m.storedValues(g);
    if (values.empty()) return "0";
    std::string line;
    for (std::size_t j = 0; j + 1 < values.size(); ++j)
        line += plain(values[j]) + ", ";
    return line + plain(values.back());
}

std::string build(const Module1& m, const Layout& layout)
{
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
        const StoredStatistics s = m.statistics(g);
        line(fittedNumber(statistic(s.mean), 10) + layout.afterMean +
             fittedNumber(statistic(s.sd), 10) + layout.afterSD +
             fittedNumber(statistic(s.sem), layout.semWidth) + layout.afterSEM +
             NumberText::integer(s.n));
        line("");
    }
    const std::int64_t tests = std::min(m.gTestCount, Module1::kMaxTests);
    if (m.storedTestCount() > 0) {
        line("Results of t-tests");
        line(layout.resultsHeading);
        for (std::int64_t k = 1; k <= tests; ++k)
            if (m.isStoredTest(k)) {
                const StoredTest t = m.storedTest(k);
                line(NumberText::integer(t.group1) + layout.field + NumberText::integer(t.group2) +
                     layout.field + NumberText::pattern(t.t) + layout.field + plain(t.df) +
                     layout.field +
                     (t.level == 0 ? std::string("Not significant") : plain(t.level)));
            }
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
