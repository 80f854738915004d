// Times the test details computation (both tests, exact P values, the intervals, Hedges' g and
// its interval from the noncentral t, and the text) over a grid of ordinary and extreme inputs:
// means and SDs from 1e-300 to 1.7e308, |t| up to 1e300, n from 2 to 9.2e18. Prints the worst
// case, the best of 3 runs for each input so that a scheduler hiccup does not count as the cost.
#include "stats/TestDetails.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {
volatile std::size_t textLength; // keeps the text from being optimised away
}

int main()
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
                        double best = 1e30;
                        for (int run = 0; run < 3; ++run) {
                            const auto start = std::chrono::steady_clock::now();
                            const TestDetails d = testDetails(0, mean2, sd1, sd2, n1, n2);
                            textLength = detailsText(d, 1, 2).size();
                            const std::chrono::duration<double, std::milli> took =
                                std::chrono::steady_clock::now() - start;
                            best = std::min(best, took.count());
                        }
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
    return 0;
}
