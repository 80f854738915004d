#include "stats/GroupStatistics.h"

#include <cmath>

namespace {

double clampTiny(double x)
{
    return (x < 1e-80 || x > 1e80) ? 0.0 : x;
}

} // namespace

GroupStatistics groupStatistics(const double* values, std::int64_t n)
{
    const double count = static_cast<double>(n);
    if (n <= 0) return {std::nan(""), std::nan(""), std::nan(""), count};

    const double shift = values[0];
    double total = 0;
    for (std::int64_t i = 0; i < n; ++i)
        total += values[i] - shift;
    const double shiftedMean = total / count;

    double squares = 0;
    double residue = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double d = (values[i] - shift) - shiftedMean;
        squares += d * d;
        residue += d;
    }
    const double variance = (squares - residue * residue / count) / (count - 1);

    GroupStatistics s;
    s.mean = shift + shiftedMean;
    s.sd = clampTiny(std::sqrt(variance));
    s.sem = clampTiny(std::sqrt(variance / count));
    s.n = count;
    return s;
}
