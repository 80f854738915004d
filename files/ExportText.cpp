// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ExportText.h"

#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "stats/PAdjust.h"
#include "stats/TextToNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Every line of both tables ends in CR LF, the header line and the last row included.
constexpr const char* kEnd = "\r\n";

// A name that needs no quoting is returned as it stands. A quoted name doubles each quote inside
// it, so a"b becomes "a""b". An empty name becomes "" rather than an empty cell.
std::string csvText(const std::string& text)
{
    // A name with a blank or one that reads as a number is quoted too, so that the import takes
    // it for one name, also alone on the header line.
    const bool quote = text.find_first_of(",\" \r\n") != std::string::npos || text.empty() ||
                       parseWholeNumber(text).has_value();
    if (!quote) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

// Any value other than NaN or an infinity goes through std::to_chars without a format, which gives
// the shortest text that reads back as the same double. For example, 0.1 gives "0.1".
std::string csvNumber(double x)
{
    if (std::isnan(x)) return "NA";
    if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
    return std::string(text, end.ptr);
}

std::string resultsCsv(const Module1& m, std::span<const std::optional<TestDetails>> details)
{
    // The row count is the smaller of the module's test count and the number of details, held
    // between 0 and kMaxTests. A negative count gives no rows, and details[i] is never read past
    // its end.
    const auto tests = static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(m.gTestCount, static_cast<std::int64_t>(details.size())), 0,
        Module1::kMaxTests));
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // p[i] stays NaN when test i + 1 has no details, and such a test is left out of both
    // adjustments.
    std::vector<double> p(tests, kNaN);
    for (std::size_t i = 0; i < tests; ++i)
        if (details[i]) p[i] = details[i]->decision.p;
    // One hypothesis per pair of groups, however often it was tested: the P of a pair is the
    // same in each of its rows, as each is computed again from the same groups.
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    std::vector<double> pairP;
    std::vector<std::size_t> pairOf(tests, 0);
    // Each stored test with a P maps to its unordered pair of groups, so tests on 3 and 5 and on 5
    // and 3 share the key (3,5). For a new pair, found is end, so pairOf[i] is the size of pairs
    // before the push, which is the new pair's index. Only the first test of a pair gives pairP
    // its P.
    for (std::size_t i = 0; i < tests; ++i) {
        const auto k = static_cast<std::int64_t>(i + 1);
        if (!m.isStoredTest(k) || std::isnan(p[i])) continue;
        const StoredTest stored = m.storedTest(k);
        const std::int64_t a = stored.group1, b = stored.group2;
        const std::pair key(std::min(a, b), std::max(a, b));
        const auto found = std::find(pairs.begin(), pairs.end(), key);
        pairOf[i] = static_cast<std::size_t>(found - pairs.begin());
        if (found == pairs.end()) {
            pairs.push_back(key);
            pairP.push_back(p[i]);
        }
    }
    // Both adjustments run over one P per pair. Each test row then looks up its pair's adjusted
    // values.
    const std::vector<double> pairHolm = holmAdjusted(pairP);
    const std::vector<double> pairBH = benjaminiHochbergAdjusted(pairP);
    std::vector<double> holm(tests, kNaN), bh(tests, kNaN);
    // This is the same condition as the pairing loop, so pairOf[i] is read only for tests that
    // were given a pair index.
    for (std::size_t i = 0; i < tests; ++i)
        if (!std::isnan(p[i]) && m.isStoredTest(static_cast<std::int64_t>(i + 1))) {
            holm[i] = pairHolm[pairOf[i]];
            bh[i] = pairBH[pairOf[i]];
        }

    // The header names 24 columns, and each row pushes the same count: the test number, five cells
    // for each group, three for the test used, three P values and seven more.
    std::string out = "test,group_1,name_1,n_1,mean_1,sd_1,group_2,name_2,n_2,mean_2,sd_2,"
                      "test_used,t,df,p,p_holm,p_bh,difference,ci_low,ci_high,hedges_g,"
                      "g_ci_low,g_ci_high,mann_whitney_p";
    out += kEnd;
    for (std::size_t i = 0; i < tests; ++i) {
        const auto k = static_cast<std::int64_t>(i + 1);
        if (!m.isStoredTest(k)) continue;
        const StoredTest stored = m.storedTest(k);
        std::vector<std::string> row{NumberText::integer(k)};
        // Pushes one group's five cells. The name is NA once the group is no longer stored, and n,
        // mean and sd are NA when the test has no details.
        auto group = [&](std::int64_t number, const GroupSummary* s) {
            row.push_back(NumberText::integer(number));
            row.push_back(m.isStoredGroup(number) ? csvText(m.groupName(number)) : "NA");
            row.push_back(s ? NumberText::integer(s->n) : "NA");
            row.push_back(csvNumber(s ? s->mean : kNaN));
            row.push_back(csvNumber(s ? s->sd : kNaN));
        };
        const TestDetails* d = details[i] ? &*details[i] : nullptr;
        group(stored.group1, d ? &d->group1 : nullptr);
        group(stored.group2, d ? &d->group2 : nullptr);
        // An undefined decision gives NA for the test used, t and df. Otherwise pooled picks
        // Student's statistics, and anything else picks Welch's.
        if (d && !d->decision.undefined) {
            const TestStatistic& used = d->decision.pooled ? d->student : d->welch;
            row.insert(row.end(), {d->decision.pooled ? "Student" : "Welch", csvNumber(used.t),
                                   csvNumber(used.df)});
        } else {
            row.insert(row.end(), {"NA", "NA", "NA"});
        }
        row.insert(row.end(), {csvNumber(p[i]), csvNumber(holm[i]), csvNumber(bh[i])});
        // The Mann-Whitney P is written only when the details were computed from values
        // (fromValues set). Otherwise it is NA.
        for (const double x :
             {d ? d->difference : kNaN, d ? d->differenceCI.low : kNaN,
              d ? d->differenceCI.high : kNaN, d ? d->hedgesG : kNaN, d ? d->hedgesCI.low : kNaN,
              d ? d->hedgesCI.high : kNaN, d && d->fromValues ? d->fromValues->rankSum.p : kNaN})
            row.push_back(csvNumber(x));
        // Cells are joined with commas. The only quoting comes from csvText on the names.
        for (std::size_t j = 0; j < row.size(); ++j)
            out += (j ? "," : "") + row[j];
        out += kEnd;
    }
    return out;
}

std::string groupsCsv(const Module1& m)
{
    std::vector<std::span<const double>> columns;
    std::string out;
    // Groups are scanned in ascending number, so the columns keep the order of the group numbers.
    // With no stored group, the output is a single empty line.
    for (std::int64_t g = 1; g <= Module1::kMaxGroups; ++g) {
        if (!m.isStoredGroup(g)) continue;
        out += (columns.empty() ? "" : ",") + csvText(m.groupName(g));
        columns.push_back(m.storedValues(g));
    }
    out += kEnd;
    // The row count is the longest column. Shorter columns leave their cells empty but keep the
    // commas, so columns of 3 and 1 values give the rows "x,y", "x," and "x,".
    std::size_t rows = 0;
    for (const std::span<const double> c : columns)
        rows = std::max(rows, c.size());
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns.size(); ++j) {
            if (j) out += ',';
            if (i < columns[j].size()) out += csvNumber(columns[j][i]);
        }
        out += kEnd;
    }
    return out;
}
