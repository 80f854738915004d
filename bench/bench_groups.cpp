// SPDX-License-Identifier: GPL-3.0-or-later
// Times the whole comparison of several groups as the Compare groups window runs it (the
// analyses of variance, the rank tests, the Bayes factor, every pair by Tukey, Games-Howell and
// Dunn, the text, the table and the compact letters) for 10 and for 100 groups of 100 values,
// the most the store holds. Prints the time of each; the 10 groups are the best of 3 runs.
#include "stats/GroupComparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

volatile std::size_t kept; // keeps the results from being optimised away

double analysisMs(std::size_t k)
{
    // Normal values whose means and spreads differ a little from group to group, so that some
    // pairs differ and some do not.
    std::mt19937_64 random(20261214);
    std::vector<std::vector<double>> values(k);
    for (std::size_t i = 0; i < k; ++i) {
        std::normal_distribution<double> normal(10 + 0.05 * double(i), 1 + 0.01 * double(i));
        for (int j = 0; j < 100; ++j)
            values[i].push_back(normal(random));
    }
    std::vector<std::span<const double>> spans(values.begin(), values.end());
    std::vector<ComparedGroup> named;
    for (std::size_t i = 0; i < k; ++i)
        named.push_back({"Group " + std::to_string(i + 1), spans[i]});
    const auto start = std::chrono::steady_clock::now();
    const GroupComparison c = compareGroups(spans);
    kept = comparisonText(c, named).size() + comparisonHtml(c, named).size() +
           compactLetters(k, chosenPairP(c)).size();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

} // namespace

int main()
{
    double ten = 1e30;
    for (int run = 0; run < 3; ++run)
        ten = std::min(ten, analysisMs(10));
    const double hundred = analysisMs(100);
    std::printf("comparison of 10 groups x 100 values (45 pairs), the whole analysis: %.1f ms "
                "(best of 3)\n",
                ten);
    std::printf("comparison of 100 groups x 100 values (4950 pairs), the whole analysis: %.0f ms\n",
                hundred);
    return 0;
}
