// SPDX-License-Identifier: GPL-3.0-or-later
// Several groups compared at once never throw, give every number that exists as a number in
// range, and say in words what does not exist, never NaN.
//
// Input: one byte for the number of groups (2 to 6), six bytes for their sizes (0 to 12 each),
// then doubles. The finite ones (as the store takes them) fill the groups in turn, the first
// again after the last, so that ties, constant groups, groups of one value and empty groups all
// occur. At most 15 pairs of a few studentized range integrals each: well under 0.5 s an input
// in this build.
#include "stats/GroupComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_groups: %s\n", what.c_str());
    std::abort();
}

bool probability(double p)
{
    return p >= 0 && p <= 1;
}

void run(const unsigned char* data, std::size_t size)
{
    if (size < 7) return;
    const std::size_t k = 2 + data[0] % 5;
    std::size_t sizes[6];
    for (std::size_t i = 0; i < 6; ++i)
        sizes[i] = data[1 + i] % 13;
    std::vector<double> pool;
    for (std::size_t at = 7; at + sizeof(double) <= size; at += sizeof(double)) {
        double x;
        std::memcpy(&x, data + at, sizeof x);
        if (std::isfinite(x)) pool.push_back(x);
    }
    std::vector<std::vector<double>> values(k);
    std::size_t next = 0;
    for (std::size_t i = 0; i < k && !pool.empty(); ++i)
        for (std::size_t j = 0; j < sizes[i]; ++j)
            values[i].push_back(pool[next++ % pool.size()]);

    std::vector<std::span<const double>> spans(values.begin(), values.end());
    std::vector<ComparedGroup> named;
    for (std::size_t i = 0; i < k; ++i)
        named.push_back({"G" + std::to_string(i + 1), spans[i]});
    const GroupComparison c = compareGroups(spans);
    const std::string text = comparisonText(c, named);
    const std::string html = comparisonHtml(c, named);
    for (const std::string* t : {&text, &html})
        if (t->find("nan") != std::string::npos || t->find("NaN") != std::string::npos)
            fail("NaN shown in the comparison of groups:\n" + text + "\n" + html);
    if (html.find("</table>") == std::string::npos) fail("the groups table is not closed");
    if (c.counts.size() != k) fail("the comparison lost its groups");

    bool anyEmpty = false, spread = true, within = false, allEqual = true;
    for (const auto& v : values) {
        anyEmpty = anyEmpty || v.empty();
        const bool varies =
            v.size() > 1 && std::any_of(v.begin(), v.end(), [&](double x) { return x != v[0]; });
        spread = spread && varies;
        within = within || varies;
        for (const double x : v)
            allEqual = allEqual && x == pool[0];
    }
    // A spread far below the largest value of all the groups cannot be computed; the text says
    // so, and only then may a test that exists by the data be undefined.
    auto fTest = [&](const FTest& f, bool exists, const std::string& tooSmall, const char* name) {
        const bool excused = text.find(tooSmall) != std::string::npos;
        if (std::isnan(f.f) ? exists && !excused : !exists)
            fail(std::string(name) + ": F is NaN where it exists, or a number where it does not\n" +
                 text);
        if (!std::isnan(f.f) && !(f.f >= 0 && probability(f.p)))
            fail(std::string(name) + ": F or P out of range");
    };
    fTest(c.anova, !anyEmpty && within, "the spread within the groups is too small beside",
          "one-way ANOVA");
    fTest(c.welch, spread, "Welch's ANOVA: undefined (the spread of", "Welch's ANOVA");
    const bool tooSmall = text.find(" is too small beside the other values") != std::string::npos;
    if (std::isnan(c.welch.f) && text.find("Welch's ANOVA: undefined (") == std::string::npos)
        fail("Welch's ANOVA undefined without saying why");
    if (!std::isnan(c.kruskalP) && !probability(c.kruskalP)) fail("Kruskal-Wallis: P out of range");
    if (!anyEmpty && !allEqual && std::isnan(c.kruskalP))
        fail("Kruskal-Wallis: no P where the values differ");
    if (!std::isnan(c.welch.f) && c.chosen != GroupComparison::Pairwise::GamesHowell)
        fail("the conclusion names another test than Welch's ANOVA where it exists");
    if (c.tukey.size() != k * (k - 1) / 2 || c.gamesHowell.size() != c.tukey.size() ||
        c.dunn.size() != c.tukey.size())
        fail("a pair missing");
    for (std::size_t i = 0; i < c.tukey.size(); ++i) {
        for (const PairDifference* d : {&c.tukey[i], &c.gamesHowell[i]}) {
            if (!std::isnan(d->p) && !probability(d->p)) fail("a pair's P out of range");
            if (!std::isnan(d->ci.low) && !(d->ci.low <= d->ci.high))
                fail("a pair's interval out of order");
        }
        if (!std::isnan(c.dunn[i].p) && !probability(c.dunn[i].p)) fail("Dunn's P out of range");
    }
    if (!std::isnan(c.anova.f))
        for (const PairDifference& d : c.tukey)
            if (std::isnan(d.p)) fail("Tukey: no P where the ANOVA exists");
    if (spread && !tooSmall)
        for (const PairDifference& d : c.gamesHowell)
            if (std::isnan(d.p)) fail("Games-Howell: no P where every group has spread\n" + text);
    // Values all equal: no difference between any two groups, and no Bayes factor.
    if (allEqual && !anyEmpty) {
        for (const PairDifference& d : c.tukey)
            if (d.difference != 0) fail("a difference between groups of one equal value\n" + text);
        if (!std::isnan(c.logBayesFactor)) fail("a Bayes factor of values that are all equal");
    }
    const std::vector<double> pairP = chosenPairP(c);
    if (compactLetters(k, pairP).size() != k) fail("letters for another number of groups");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    try {
        run(data, size);
    } catch (const std::exception& e) {
        fail(std::string("exception: ") + e.what());
    } catch (...) {
        fail("exception");
    }
    return 0;
}
