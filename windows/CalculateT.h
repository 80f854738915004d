#pragma once

#include <cstdint>
#include <vector>

// The inputs of the last t-test shown, stored or not, for the test details window. Group numbers
// are 0 and the values empty when the groups were typed as summary statistics.
struct ShownTest {
    double mean1 = 0, mean2 = 0, sd1 = 0, sd2 = 0;
    std::int64_t n1 = 0, n2 = 0, group1 = 0, group2 = 0;
    std::vector<double> values1, values2;
};
const ShownTest* lastShownTest();

namespace Module1 {

// Runs the t-test, shows its result text in the t-test window (opening it when closed) and,
// when store is true, counts the result and stores it in gTTests, or tells the user that the
// result store is full.
void CalculateT(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                std::int64_t n2, bool store, std::int64_t group1, std::int64_t group2);

} // namespace Module1
