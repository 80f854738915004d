// SPDX-License-Identifier: GPL-3.0-or-later
// Holm's and Benjamini-Hochberg's adjustments, as R's p.adjust makes them.
#include "stats/PAdjust.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

namespace {

// The positions of the P values that are numbers, ordered by P; ties keep their order, as R's
// order() does.
std::vector<std::size_t> orderedNumbers(std::span<const double> p, bool descending)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (!std::isnan(p[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return descending ? p[a] > p[b] : p[a] < p[b];
    });
    return order;
}

} // namespace

std::vector<double> holmAdjusted(std::span<const double> p)
{
    std::vector<double> adjusted(p.size(), std::numeric_limits<double>::quiet_NaN());
    const std::vector<std::size_t> order = orderedNumbers(p, false);
    const auto n = static_cast<double>(order.size());
    // R: pmin(1, cummax((n - i + 1) * p[o])), i counted from 1.
    double running = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        running = std::max(running, (n - static_cast<double>(i)) * p[order[i]]);
        adjusted[order[i]] = std::min(1.0, running);
    }
    return adjusted;
}

std::vector<double> benjaminiHochbergAdjusted(std::span<const double> p)
{
    std::vector<double> adjusted(p.size(), std::numeric_limits<double>::quiet_NaN());
    const std::vector<std::size_t> order = orderedNumbers(p, true);
    const auto n = static_cast<double>(order.size());
    // R: pmin(1, cummin(n / i * p[o])) over the P values from the largest, i counted down from n.
    double running = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double i = n - static_cast<double>(k);
        running = std::min(running, n / i * p[order[k]]);
        adjusted[order[k]] = std::min(1.0, running);
    }
    return adjusted;
}
