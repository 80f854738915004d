// SPDX-License-Identifier: GPL-3.0-or-later
// The t-test of two groups: the variance ratio check, the test it chooses and its result text.
#pragma once

#include <cstdint>
#include <string>

// t, degrees of freedom and standard error of the difference of means for one kind of test.
struct TStatistic {
    double t = 0;  // |mean1 - mean2| / se; NaN or +Inf for degenerate input
    double df = 0; // pooled: n1 + n2 - 2; Welch: Satterthwaite, unrounded (NaN when undefined)
    double se = 0;
};

// Both tests on two groups given by mean, SD and n. The one place where t, d.f. and the standard
// error are computed, for the t-test result and the details alike. Scaled so that no
// intermediate overflows where the result is a finite double.
struct TwoSampleStatistics {
    double difference = 0; // mean1 - mean2 (infinite only when the true difference is)
    double pooledSD = 0;
    TStatistic pooled;
    TStatistic welch;
};
TwoSampleStatistics twoSampleStatistics(double mean1, double mean2, double sd1, double sd2,
                                        std::int64_t n1, std::int64_t n2) noexcept;

// The outcome of one two-sample comparison: the variance-ratio check, the test it chose, t, the
// degrees of freedom, the significance level and the five-line result text.
struct TTestOutcome {
    double F = 0;           // larger variance / smaller variance; +Inf where it overflows
    double logF = 0;        // its natural logarithm, finite also where F overflows
    double numeratorDf = 0; // d.f. of the larger-variance group
    double denominatorDf = 0;
    double limit = 0;       // upper 2.5 % point of F(numeratorDf, denominatorDf); NaN when none
    bool pooled = false;    // limit > F: Student's pooled test, else Welch's approximate test
    bool undefined = false; // a group with fewer than 2 values, or both SDs 0: no test possible
    double t = 0;           // never negative; NaN or +Inf for degenerate input
    double df = 0;          // pooled: n1 + n2 - 2; approximate: Welch-Satterthwaite, 2 decimals
    double exactDf = 0;     // the d.f. the level is decided with (Welch's unrounded)
    double p = 0;           // exact two-sided P of the test used at exactDf; NaN when undefined
    double level = 0;       // 0.001, 0.01 or 0.05; 0 when not significant
    std::string text;       // heading, empty line, t, significance, d.f.; lines joined by '\r'
};

// Compares two groups given by mean, SD and n. Never throws: degenerate input gives infinities
// or not-a-number and ends in "Not significant" where nothing can be judged.
TTestOutcome tTest(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                   std::int64_t n2) noexcept;

// The significance class of an exact two-sided P: 0.001, 0.01, 0.05, or 0 (also for NaN).
double levelOf(double p) noexcept;

// Exact distribution values behind the decision; NaN where the distribution is not defined.
double fLimit(double numeratorDf, double denominatorDf) noexcept; // upper 2.5 % point of F
double tCritical(double df, double twoSidedLevel) noexcept;       // two-sided point of Student's t
double twoSidedP(double t, double df) noexcept;                   // of Student's t, |t| used
// Of the variance-ratio test: twice the smaller tail of F, at most 1.
double fTwoSidedP(double F, double numeratorDf, double denominatorDf) noexcept;
// The same for F = (sd1 / sd2)^2 on df1 and df2 d.f., from the SDs themselves, so that it holds
// where F overflows a double.
double varianceRatioP(double sd1, double sd2, double df1, double df2) noexcept;
double roundTo2Decimals(double x) noexcept;

// Saturating integer arithmetic for n and d.f.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) noexcept;
