// SPDX-License-Identifier: GPL-3.0-or-later
// The result as a sentence that journals print (APA style), as text and HTML.
#pragma once

#include "stats/DetailsChoices.h"
#include "stats/Interval.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ComparedGroup;
struct DesignDetails;
struct GroupComparison;
struct TestDetails;

// The result as a journal prints it (APA style): the groups with their means, SDs and n, whether
// they differ, the test with its d.f., P, and the effect size with its 95 % interval. Numbers to
// two decimals, or three significant digits below 0.01, where two decimals would show none of the
// number's own digits; from a million and below 0.0001 as powers of ten ("1.23 × 10⁸"); P to three
// decimals without the leading zero ("p = .079", "p < .001"), one more where three would read as
// .050, .010 or .001; minus signs U+2212.
struct SentenceGroup {
    std::string name;
    double mean = 0;
    double sd = 0;
    std::int64_t n = 0;
};

// One design's test, as its sentence names it. Each name comes as plain text and as HTML, where
// the statistics' letters are in italics ("Welch's <i>t</i>", "<i>d</i><sub>z</sub>").
struct SentenceTest {
    std::string statistic;     // "t", "Welch's t", "F"
    std::string statisticHtml; // "<i>t</i>", "Welch's <i>t</i>", "<i>F</i>"
    std::vector<double> df;    // one or two; a whole number shown as one, else to two decimals
    double value = 0;
    double p = 0;
    bool significant = false;
    std::string effect;     // "g", "d_z", "η²"; empty where the test has none
    std::string effectHtml; // "<i>g</i>"
    double effectValue = 0;
    Interval effectCI;           // at the confidence below
    double confidence = 0.95;    // named in the interval's label ("90% CI")
    bool oneSided = false;       // the P is written "one-sided p = .001"
    bool defined = true;         // false where the test cannot be run; the sentence then says so
    std::string undefinedReason; // "a group has fewer than 2 values"
};

struct ResultSentence {
    std::string text; // UTF-8
    std::string html; // a fragment, UTF-8, names escaped
};

// "casein (M = 323.58, SD = 64.43, n = 12) and horsebean (...) differed, t(20) = 7.02, ...".
// Two groups are joined by "and", more by commas.
ResultSentence resultSentence(const std::vector<SentenceGroup>& groups, const SentenceTest& test);

// The sentence of two independent groups from their details: the test the variance ratio chose,
// Hedges' g. A name that is empty or the group's default is "Group N" (N its number, or 1 and 2
// for groups typed as summary statistics).
ResultSentence resultSentence(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                              std::string_view name1 = {}, std::string_view name2 = {});

// One group against a test value: "Group 1 (M = 0.75, SD = 1.79, n = 10) did not differ
// significantly from 0, t(9) = 1.33, p = .218, d = 0.42, 95% CI [−0.24, 1.06]."
ResultSentence oneSampleSentence(const SentenceGroup& group, double testValue,
                                 const SentenceTest& test);

// The sentence of the design chosen in the details: two independent groups as above; paired, the
// paired t-test of the differences with Cohen's d_z; one sample, a sentence for each group against
// the test value with Cohen's d, joined by a space. P for the alternative chosen, one-sided named
// as such; the interval at the confidence chosen (open at one end for a one-sided alternative).
// Where the design cannot be shown, its reason.
ResultSentence designSentence(const DesignDetails& design, const TestDetails& groups,
                              std::int64_t group1, std::int64_t group2, std::string_view name1 = {},
                              std::string_view name2 = {});

// The sentence of several groups for the test the comparison's conclusion names: Welch's F with
// its d.f., the one-way ANOVA's F, or Kruskal-Wallis's H (without an effect size); η² with its
// 95 % interval after an F. Fewer than two groups give an empty sentence.
ResultSentence comparisonSentence(const GroupComparison& c, std::span<const ComparedGroup> groups);

// A number as the sentence writes it, plain; a P as the sentence writes it ("p = .079").
std::string sentenceNumber(double x);
std::string sentenceP(double p);
