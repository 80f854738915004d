// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of several groups: its results, computation, letters and text.
#pragma once

#include "stats/Assumptions.h"
#include "stats/Interval.h"
#include "stats/OneWayAnova.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The comparison of several groups of values: one-way analysis of variance with its effect
// sizes, Welch's analysis of variance, the Brown-Forsythe test of equal variances, Shapiro-Wilk
// in each group, Kruskal-Wallis, the JZS Bayes factor of one factor, and the pairwise
// comparisons of Tukey (HSD), Games and Howell, and Dunn (Holm-adjusted). Numbers that do not
// exist for the data are NaN, and the text says why in words.

struct ComparedGroup {
    std::string name;
    std::span<const double> values;
};

struct PairDifference {
    std::size_t first = 0, second = 0; // positions in the groups given; difference first - second
    double difference = 0;
    Interval ci;  // 95 % simultaneous
    double p = 0; // adjusted
};

struct PairRankTest {
    std::size_t first = 0, second = 0;
    double z = 0; // mean rank first - mean rank second over its standard error
    double p = 0; // Holm-adjusted over all pairs
};

struct GroupComparison {
    std::int64_t values = 0;
    std::vector<double> means, sds;
    std::vector<std::int64_t> counts;
    FTest anova; // NaN without variation within the groups, or N <= k
    double etaSquared = 0;
    Interval etaSquaredCI; // 95 %, from the noncentral F
    double omegaSquared = 0;
    FTest welch;         // NaN when a group has fewer than 2 values or no spread
    FTest brownForsythe; // NaN when the distances from the medians do not vary within groups
    std::vector<ShapiroWilk> normality;
    double kruskalH = 0, kruskalDf = 0, kruskalP = 0; // chi-squared, ties corrected
    double logBayesFactor = 0; // natural logarithm of BF10; NaN where it does not exist
    std::vector<PairDifference> tukey;
    std::vector<PairDifference> gamesHowell;
    std::vector<PairRankTest> dunn;
    // The pairwise test the conclusion names, and its adjusted P by pair (the order above).
    enum class Pairwise { GamesHowell, Tukey, Dunn, None } chosen = Pairwise::None;
};

// The comparison of the groups given (two or more; fewer give an empty result). Values must be
// finite. Never throws. Pairwise P values and intervals need the studentized range: about 1 ms
// per pair.
GroupComparison compareGroups(std::span<const std::span<const double>> groups) noexcept;

// The analysis as text, one line each, lines separated by line feeds.
std::string comparisonText(const GroupComparison& c, std::span<const ComparedGroup> groups);
// The same numbers as an HTML table (UTF-8).
std::string comparisonHtml(const GroupComparison& c, std::span<const ComparedGroup> groups);

// The adjusted P of each pair of the chosen test, in the order of the pairs (0-1, 0-2, ...,
// 1-2, ...); empty when no test was chosen.
std::vector<double> chosenPairP(const GroupComparison& c);

// Compact letters: groups that share a letter do not differ at the level alpha by the P of
// each pair (in the order above, NaN counted as no difference). One text per group, letters
// ordered by first appearance ("a", "ab", "b").
std::vector<std::string> compactLetters(std::size_t groups, std::span<const double> pairP,
                                        double alpha = 0.05);

// The eta squared interval on its own: the 95 % interval of the share of variance explained,
// from the noncentral F (lambda / (lambda + N)), for F on df1 and df2 d.f. and N values.
Interval etaSquaredInterval(double f, double df1, double df2, double n) noexcept;
// The JZS Bayes factor of one factor (Rouder, Morey, Speckman and Province, 2012): fixed effects
// with a Cauchy prior of scale r, as a natural logarithm.
double oneFactorLogBayesFactor(std::span<const std::span<const double>> groups,
                               double r = 0.5) noexcept;
