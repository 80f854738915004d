#pragma once

#include <cstdint>
#include <string>

// The outcome of one two-sample comparison: the variance-ratio check, the test it chose, t, the
// degrees of freedom, the significance level and the five-line result text.
struct TTestOutcome {
    double F = 0;           // larger variance / smaller variance
    double numeratorDf = 0; // d.f. of the larger-variance group
    double denominatorDf = 0;
    double limit = 0;    // upper 2.5 % point of F(numeratorDf, denominatorDf); NaN when none
    bool pooled = false; // limit > F: Student's pooled test, else Welch's approximate test
    double t = 0;        // never negative; NaN or +Inf for degenerate input
    double df = 0;       // pooled: n1 + n2 - 2; approximate: Welch-Satterthwaite, 2 decimals
    double level = 0;    // 0.001, 0.01 or 0.05; 0 when not significant
    std::string text;    // heading, empty line, t, significance, d.f.; lines joined by '\r'
};

// Compares two groups given by mean, SD and n. Never throws: degenerate input gives infinities
// or not-a-number and ends in "Not significant" where nothing can be judged.
TTestOutcome tTest(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                   std::int64_t n2);

// Exact quantiles behind the decision; NaN where the distribution is not defined.
double fLimit(double numeratorDf, double denominatorDf); // upper 2.5 % point of F
double tCritical(double df, double twoSidedLevel);       // two-sided point of Student's t
double roundTo2Decimals(double x);

// Saturating integer arithmetic for n and d.f.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);
