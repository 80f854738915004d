// SPDX-License-Identifier: GPL-3.0-or-later
// The compact letters of a comparison of groups: groups that share a letter do not differ.
#include "stats/GroupComparison.h"

#include <algorithm>

std::vector<std::string> compactLetters(std::size_t groups, std::span<const double> pairP,
                                        double alpha)
{
    // Insert and absorb (Piepho 2004): start with one letter shared by all; for each pair that
    // differs, split every letter holding both; drop letters contained in another.
    std::vector<std::vector<bool>> columns{std::vector<bool>(groups, true)};
    std::size_t index = 0;
    for (std::size_t a = 0; a < groups; ++a)
        for (std::size_t b = a + 1; b < groups; ++b, ++index) {
            if (index >= pairP.size() || !(pairP[index] < alpha)) continue;
            std::vector<std::vector<bool>> next;
            for (auto& col : columns) {
                if (col[a] && col[b]) {
                    auto withoutA = col, withoutB = col;
                    withoutA[a] = false;
                    withoutB[b] = false;
                    next.push_back(std::move(withoutA));
                    next.push_back(std::move(withoutB));
                } else {
                    next.push_back(col);
                }
            }
            // absorb
            std::vector<std::vector<bool>> kept;
            for (std::size_t i = 0; i < next.size(); ++i) {
                bool contained = false;
                for (std::size_t j = 0; j < next.size() && !contained; ++j) {
                    if (i == j) continue;
                    bool subset = true;
                    for (std::size_t m = 0; m < groups && subset; ++m)
                        if (next[i][m] && !next[j][m]) subset = false;
                    // equal columns: keep the first only
                    if (subset && (next[i] != next[j] || j < i)) contained = true;
                }
                if (!contained) kept.push_back(next[i]);
            }
            columns = std::move(kept);
        }
    // Letters in the order of the groups that carry them: the first group, then the next.
    std::sort(columns.begin(), columns.end(), [](const auto& x, const auto& y) {
        for (std::size_t m = 0; m < x.size(); ++m)
            if (x[m] != y[m]) return static_cast<bool>(x[m]);
        return false;
    });
    auto letter = [](std::size_t i) {
        const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string s(1, alphabet[i % alphabet.size()]);
        if (i >= alphabet.size()) s += std::to_string(i / alphabet.size());
        return s;
    };
    std::vector<std::string> out(groups);
    for (std::size_t li = 0; li < columns.size(); ++li)
        for (std::size_t m = 0; m < groups; ++m)
            if (columns[li][m]) out[m] += letter(li);
    return out;
}
