#include "files/ReportText.h"

#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <algorithm>

using namespace Module1;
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
std::string valueLine(std::int64_t g)
{
    const double n = gStoredData[g][0];
    std::string line;
    for (std::int64_t j = 1; j <= n - 1 && j < kMaxValues; ++j)
        line += plain(gStoredData[g][j]) + ", ";
    const std::int64_t last = std::clamp<std::int64_t>(truncateToInt64(n), 0, kMaxValues);
    return line + plain(gStoredData[g][last]);
}

std::string build(const Layout& layout)
{
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += layout.end;
    };
    const std::int64_t groups = std::min(gGroupNumber - 1, kMaxGroups);
    for (std::int64_t g = 1; g <= groups; ++g) {
        line("Group number " + NumberText::integer(g));
        line("Data values");
        line(valueLine(g));
        line(layout.valuesHeading);
        line(fittedNumber(statistic(gTheData[MeanRow][g]), 10) + layout.afterMean +
             fittedNumber(statistic(gTheData[SDRow][g]), 10) + layout.afterSD +
             fittedNumber(statistic(gTheData[SEMRow][g]), layout.semWidth) + layout.afterSEM +
             plain(gTheData[NRow][g]));
        line("");
    }
    const std::int64_t tests = std::min(gTestCount, kMaxTests);
    if (tests > 0) {
        line("Results of t-tests");
        line(layout.resultsHeading);
        for (std::int64_t k = 1; k <= tests; ++k)
            line(plain(gTTests[FirstGroupRow][k]) + layout.field +
                 plain(gTTests[SecondGroupRow][k]) + layout.field +
                 NumberText::pattern(gTTests[TRow][k]) + layout.field + plain(gTTests[DFRow][k]) +
                 layout.field +
                 (gTTests[LevelRow][k] == 0 ? std::string("Not significant")
                                            : plain(gTTests[LevelRow][k])));
    }
    return out;
}

} // namespace

std::string resultsText()
{
    const Layout file = {
        "\n", "Mean\t\tSD\t\tSEM\t\tn", "\t", "\t", "\t\t", 9, "Group 1\tGroup 2\tt\td.f.\tP-value",
        "\t"};
    return build(file);
}

std::string reportText()
{
    const std::string pad(kColumnPad);
    const Layout report = {
        "\r", "Mean      " + pad + "SD        " + pad + "SEM       " + pad + "n", pad, pad, pad,
        10,   "Group 1    Group 2    t              d.f.       P-value",          pad};
    return build(report);
}
