// SPDX-License-Identifier: GPL-3.0-or-later
// The details of two independent groups: every number behind one comparison, as text and HTML.
#pragma once

#include "stats/Assumptions.h"
#include "stats/DetailsChoices.h"
#include "stats/Interval.h"
#include "stats/RankTest.h"
#include "stats/SampleSize.h"
#include "stats/TTest.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Everything behind one comparison beyond the significance class: exact P values, both tests,
// the difference of means with its confidence interval, Hedges' g with its interval, the Bayes
// factor, the group size a replication would need and, when the groups came as values, the
// checks of normality and equal variances and the rank test.
struct GroupSummary {
    double mean = 0;
    double sd = 0;
    double sem = 0;
    std::int64_t n = 0;
};

struct TestStatistic {
    double t = 0; // signed as the difference of means: group 1 - group 2
    double df = 0;
    double p = 0; // exact, for the alternative chosen (two-sided unless chosen otherwise)
};

struct TestDetails {
    GroupSummary group1;
    GroupSummary group2;
    DetailsChoices choices; // the alternative and the confidence of the P values and intervals
    TTestOutcome decision;  // the variance check and the test it chose, as in the result text
    double fP = 0;          // exact two-sided P of the variance-ratio test: 2 x the smaller tail
    TestStatistic student;  // pooled, n1 + n2 - 2 d.f.
    TestStatistic welch;    // Welch-Satterthwaite d.f., unrounded
    double difference = 0;  // mean1 - mean2
    double differenceSE = 0;
    Interval differenceCI; // at the confidence chosen, for the test used
    double hedgesJ = 0;    // small-sample correction at n1 + n2 - 2 d.f.
    double hedgesG = 0;    // pooled SD, small-sample correction
    Interval hedgesCI;     // at the confidence chosen, from the noncentral t distribution
    // Natural logarithm of the JZS Bayes factor BF10 (prior scale sqrt(2) / 2) from Student's
    // t; NaN where the tests are undefined.
    double logBayesFactor = 0;
    // Per group for 80 % and 90 % power of Student's test at 5 % two-sided, at the observed
    // |g|; NoAnswer where the tests are undefined or g is 0.
    SampleSizePlan for80;
    SampleSizePlan for90;

    // What only the values themselves tell; absent for groups typed as summary statistics.
    struct FromValues {
        ShapiroWilk normality1;
        ShapiroWilk normality2;
        BrownForsythe equalVariances;
        RankSumTest rankSum;
    };
    std::optional<FromValues> fromValues;
};

// The values of both groups, for the details that need them.
struct GroupValues {
    std::span<const double> group1;
    std::span<const double> group2;
};

// An exact P as the details write it: "P = 0.01572" (4 significant digits, more where fewer
// would read as a significance level), "P < 0.0001", "P undefined" for NaN.
std::string pValueText(double p);
// The asterisks of a P, as figures mark it: "****" for P <= 0.0001, "***" for P <= 0.001, "**"
// for P <= 0.01, "*" for P <= 0.05, else "ns"; empty for NaN.
std::string significanceStars(double p);
// A P with the alternative it is for: "two-sided P = 0.01572", "one-sided P (first less) <
// 0.0001".
std::string sidedPValueText(double p, Alternative alternative);

// Half the width of the 95 % confidence interval of a group's mean.
double meanCIHalfWidth(const GroupSummary& group) noexcept;

// Hedges' small-sample correction J(df) = Gamma(df/2) / (sqrt(df/2) Gamma((df-1)/2)).
double hedgesCorrection(double df) noexcept;

// The means, SDs and n are those of the values when values are given. Never throws; takes well
// under 50 ms for any input and for groups of up to 100 values. The choices set the alternative
// of the P values of the t-tests and the rank test and the confidence of every interval.
TestDetails testDetails(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                        std::int64_t n2, std::optional<GroupValues> values = std::nullopt,
                        const DetailsChoices& choices = {}) noexcept;

// The details as plain text, lines separated by line feeds. Group numbers of 0 mean the groups
// were typed as summary statistics. A group given a name (other than its default "Group N") is
// called by it. The lines that need the values say so when the details were made without them.
std::string detailsText(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                        std::string_view name1 = {}, std::string_view name2 = {});

// The same numbers as an HTML table (UTF-8), one row a group, a test or an estimate, so that
// pasting into a word processor or a spreadsheet gives a table. Rows that cannot be filled (the
// tests where they are undefined, the analyses of values the details were made without) are
// left out.
std::string detailsHtml(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                        std::string_view name1 = {}, std::string_view name2 = {});
