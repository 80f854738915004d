#pragma once

#include <cstdint>

namespace Module1 {

// Runs the t-test, shows its result text in the t-test window (opening it when closed) and,
// when store is true, writes the result into column gTestCount of gTTests.
void CalculateT(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                std::int64_t n2, bool store, std::int64_t group1, std::int64_t group2);

} // namespace Module1
