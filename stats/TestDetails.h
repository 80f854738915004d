#pragma once

#include "stats/Interval.h"
#include "stats/TTest.h"

#include <cstdint>
#include <string>

// Everything behind one comparison beyond the significance class: exact P values, both tests,
// the difference of means with its confidence interval and Hedges' g with its interval.
struct GroupSummary {
    double mean = 0;
    double sd = 0;
    double sem = 0;
    std::int64_t n = 0;
};

struct TestStatistic {
    double t = 0; // |t|
    double df = 0;
    double p = 0; // exact two-sided
};

struct TestDetails {
    GroupSummary group1;
    GroupSummary group2;
    TTestOutcome decision; // the variance check and the test it chose, as in the result text
    double fP = 0;         // exact two-sided P of the variance-ratio test: 2 x the smaller tail
    TestStatistic student; // pooled, n1 + n2 - 2 d.f.
    TestStatistic welch;   // Welch-Satterthwaite d.f., unrounded
    double difference = 0; // mean1 - mean2
    double differenceSE = 0;
    Interval differenceCI; // 95 %, for the test used
    double hedgesJ = 0;    // small-sample correction at n1 + n2 - 2 d.f.
    double hedgesG = 0;    // pooled SD, small-sample correction
    Interval hedgesCI;     // 95 %, from the noncentral t distribution
};

// Half the width of the 95 % confidence interval of a group's mean.
double meanCIHalfWidth(const GroupSummary& group) noexcept;

// Hedges' small-sample correction J(df) = Gamma(df/2) / (sqrt(df/2) Gamma((df-1)/2)).
double hedgesCorrection(double df) noexcept;

// Never throws; takes well under 50 ms for any input.
TestDetails testDetails(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                        std::int64_t n2) noexcept;

// The details as plain text, lines separated by line feeds. Group numbers of 0 mean the groups
// were typed as summary statistics.
std::string detailsText(const TestDetails& d, std::int64_t group1, std::int64_t group2);
