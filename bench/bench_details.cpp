// SPDX-License-Identifier: GPL-3.0-or-later
// Times the test details computation (both tests, exact P values, the intervals, Hedges' g and
// its interval from the noncentral t, the Bayes factor, the sample sizes and the text) over a
// grid of ordinary and extreme inputs: means and SDs from 1e-300 to 1.7e308, |t| up to 1e300, n
// from 2 to 9.2e18. Then the same with the groups' values (normality, equal variances, the rank
// test and the Hodges-Lehmann shift too) for groups of up to 100 values of several shapes, and
// the sample-size planner over effect sizes, levels and powers from the ordinary to the absurd.
// Then the paired and one-sample designs at each alternative and confidence, from the summaries
// (one sample) and from the values (both), over the same grids.
// Prints the worst case of each, the best of 3 runs for each input so that a scheduler hiccup
// does not count as the cost.
#include "stats/DesignDetails.h"
#include "stats/GroupStatistics.h"
#include "stats/SampleSize.h"
#include "stats/TestDetails.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

volatile std::size_t textLength; // keeps the text from being optimised away
volatile std::int64_t planned;

// The best of 3 runs of work, in milliseconds.
template <class Work> double bestOf3(Work work)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void summaryGrid()
{
    const std::initializer_list<double> means = {0, 1, 1e-5, 1e9 + 1, 1e300, -1.7e308};
    const std::initializer_list<double> sds = {0, 1e-300, 1e-5, 1, 3, 1e78, 1.7e308};
    const std::initializer_list<std::int64_t> counts = {
        2, 3, 10, 1000, 1000000, 1000000000000, 9200000000000000000};
    double worst = 0, total = 0;
    long cases = 0;
    double at[6] = {};
    for (double mean2 : means)
        for (double sd1 : sds)
            for (double sd2 : sds)
                for (std::int64_t n1 : counts)
                    for (std::int64_t n2 :
                         {std::int64_t(2), std::int64_t(17), n1, std::int64_t(4e18)}) {
                        const double best = bestOf3([&] {
                            const TestDetails d = testDetails(0, mean2, sd1, sd2, n1, n2);
                            textLength = detailsText(d, 1, 2).size();
                        });
                        total += best;
                        ++cases;
                        if (best > worst) {
                            worst = best;
                            const double input[6] = {0, mean2, sd1, sd2, double(n1), double(n2)};
                            std::copy(input, input + 6, at);
                        }
                    }
    std::printf(
        "test details over %ld inputs (target < 50 ms each): worst %.2f ms (means %g and %g, "
        "SDs %g and %g, n %.4g and %.4g), mean %.3f ms\n",
        cases, worst, at[0], at[1], at[2], at[3], at[4], at[5], total / cases);
}

// n values of one shape; the second group of a pair is shifted or spread differently.
std::vector<double> shaped(const std::string& shape, int n, bool second)
{
    std::vector<double> v;
    std::uint64_t state = second ? 88172645463325252u : 2463534242u;
    for (int i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double uniform = double(state >> 11) / 9007199254740992.0;
        if (shape == "distinct")
            v.push_back(i * 1.37 + (second ? 0.5 : 0) + uniform * 1e-3);
        else if (shape == "ties")
            v.push_back(i % 5 + (second ? 1 : 0));
        else if (shape == "constant")
            v.push_back(second ? 4 : 3);
        else if (shape == "huge t")
            v.push_back((second ? 1e6 : 0) + (i % 7) * 1e-6);
        else if (shape == "extreme")
            v.push_back((2 * uniform - 1) * 1.7e308);
        else // skewed
            v.push_back(std::exp(6 * uniform) * (second ? 2 : 1));
    }
    return v;
}

void valuesGrid()
{
    const std::initializer_list<std::pair<int, int>> sizes = {
        {2, 2}, {3, 3}, {1, 100}, {10, 12}, {49, 49}, {50, 49}, {100, 3}, {100, 100}};
    double worst = 0, total = 0;
    long cases = 0;
    std::string worstAt;
    for (const char* shape : {"distinct", "ties", "constant", "huge t", "extreme", "skewed"})
        for (const auto& [n1, n2] : sizes) {
            const std::vector<double> a = shaped(shape, n1, false), b = shaped(shape, n2, true);
            const double best = bestOf3([&] {
                const GroupStatistics s1 = groupStatistics(a.data(), n1);
                const GroupStatistics s2 = groupStatistics(b.data(), n2);
                const TestDetails d =
                    testDetails(s1.mean, s2.mean, s1.sd, s2.sd, n1, n2, GroupValues{a, b});
                textLength = detailsText(d, 1, 2).size();
            });
            total += best;
            ++cases;
            if (best > worst) {
                worst = best;
                worstAt =
                    std::string(shape) + ", n " + std::to_string(n1) + " and " + std::to_string(n2);
            }
        }
    std::printf("test details from values over %ld pairs of groups of up to 100 values (target "
                "< 50 ms each): worst %.2f ms (%s), mean %.3f ms\n",
                cases, worst, worstAt.c_str(), total / cases);
}

void plannerGrid()
{
    double worst = 0, total = 0;
    long cases = 0;
    double at[3] = {};
    for (double g : {1e-300, 1e-8, 1e-4, 0.01, 0.1, 0.2, 0.5, 0.8, 1.0, 2.0, 5.0, 100.0, 1e300})
        for (double alpha : {1e-300, 1e-10, 0.001, 0.05, 0.5, 0.999})
            for (double power : {1e-9, 0.5, 0.8, 0.9, 0.99, 0.999999}) {
                const double best =
                    bestOf3([&] { planned = sampleSizePerGroup(g, alpha, power).perGroup; });
                total += best;
                ++cases;
                if (best > worst) {
                    worst = best;
                    at[0] = g;
                    at[1] = alpha;
                    at[2] = power;
                }
            }
    std::printf("sample-size planner over %ld inputs: worst %.2f ms (g %g, level %g, power %g), "
                "mean %.3f ms\n",
                cases, worst, at[0], at[1], at[2], total / cases);
}

// Every design, alternative and confidence: the groups' details in the choices, the design's
// details and its text, as the details window computes them on each choice.
void designsGrid()
{
    double worst = 0, total = 0;
    long cases = 0;
    std::string worstAt;
    auto time = [&](const std::string& what, auto work) {
        for (const Alternative alternative :
             {Alternative::TwoSided, Alternative::FirstGreater, Alternative::FirstLess})
            for (const double confidence : {0.9, 0.99}) {
                const DetailsChoices choices{alternative, confidence};
                const double best = bestOf3([&] { work(choices); });
                total += best;
                ++cases;
                if (best > worst) {
                    worst = best;
                    worstAt = what;
                }
            }
    };
    for (double mean2 : {0.0, 1e-5, 1e300, -1.7e308})
        for (double sd : {1e-300, 1.0, 1.7e308})
            for (std::int64_t n : {std::int64_t(2), std::int64_t(1000000), std::int64_t(4e18)})
                time("one sample, mean " + std::to_string(mean2) + ", SD " + std::to_string(sd) +
                         ", n " + std::to_string(n),
                     [&](const DetailsChoices& c) {
                         const TestDetails d = testDetails(0, mean2, sd, sd, n, n, {}, c);
                         const DesignDetails o = designDetails(Design::OneSample, d, {}, 1, c);
                         textLength = designText(o, d, 1, 2).size();
                     });
    for (const char* shape : {"distinct", "ties", "constant", "huge t", "extreme", "skewed"})
        for (int n : {2, 3, 10, 49, 50, 100}) {
            const std::vector<double> a = shaped(shape, n, false), b = shaped(shape, n, true);
            time(std::string(shape) + ", " + std::to_string(n) + " pairs",
                 [&](const DetailsChoices& c) {
                     const GroupStatistics s1 = groupStatistics(a.data(), n);
                     const GroupStatistics s2 = groupStatistics(b.data(), n);
                     const GroupValues values{a, b};
                     const TestDetails d =
                         testDetails(s1.mean, s2.mean, s1.sd, s2.sd, n, n, values, c);
                     for (const Design design : {Design::Paired, Design::OneSample}) {
                         const DesignDetails x = designDetails(design, d, values, 0.5, c);
                         textLength = designText(x, d, 1, 2).size() + designHtml(x, d, 1, 2).size();
                     }
                 });
        }
    std::printf("paired and one-sample details over %ld inputs and choices (target < 50 ms "
                "each): worst %.2f ms (%s), mean %.3f ms\n",
                cases, worst, worstAt.c_str(), total / cases);
}

} // namespace

int main()
{
    summaryGrid();
    valuesGrid();
    plannerGrid();
    designsGrid();
    return 0;
}
