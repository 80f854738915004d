// SPDX-License-Identifier: GPL-3.0-or-later
// The paired and one-sample designs: their details computed, and written as text and HTML.
#pragma once

#include "stats/Assumptions.h"
#include "stats/DetailsChoices.h"
#include "stats/Interval.h"
#include "stats/SampleSize.h"
#include "stats/SignedRankTest.h"
#include "stats/TestDetails.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The details of the designs other than two independent groups: the paired design (the two
// groups' values paired by position, tested through the differences first - second) and the
// one-sample design (each group against a test value). Both rest on one block of analyses of
// one set of values against a value.

// One set of values (a group, or the differences of pairs) against a test value.
struct OneSampleDetails {
    GroupSummary summary; // of the values, or of the differences
    double testValue = 0;
    double t = 0; // (mean - test value) / SEM; NaN where there is no test
    double df = 0;
    double p = 0;          // for the alternative chosen
    double difference = 0; // mean - test value
    double se = 0;
    Interval differenceCI;
    double effect = 0;         // Cohen's d (d_z for differences): (mean - test value) / SD
    Interval effectCI;         // from the noncentral t distribution
    double logBayesFactor = 0; // JZS, r = sqrt(2) / 2; NaN where there is no test
    // Values or pairs for 80 % and 90 % power of the two-sided test at 5 %, at the observed
    // effect; NoAnswer where there is no test or the effect is 0.
    SampleSizePlan for80;
    SampleSizePlan for90;
    // What only the values tell; absent for a group typed as summary statistics.
    struct FromValues {
        ShapiroWilk normality;
        SignedRankTest signedRank;
    };
    std::optional<FromValues> fromValues;

    // A t-test needs 2 values and a spread.
    bool tested() const noexcept { return summary.n >= 2 && summary.sd > 0; }
};

// The values (when given) against the test value; mean, SD and n are those of the values when
// values are given. Never throws.
OneSampleDetails oneSampleDetails(double mean, double sd, std::int64_t n, double testValue,
                                  std::optional<std::span<const double>> values,
                                  const DetailsChoices& choices) noexcept;

// Everything a design shows beyond the groups themselves.
struct DesignDetails {
    Design design = Design::Independent;
    DetailsChoices choices;
    double testValue = 0;
    // Paired: the differences against 0; one sample: group 1 and group 2 against the test value.
    std::vector<OneSampleDetails> parts;
    // Why the design cannot be shown ("Paired needs two groups of the same size (10 and 12)."),
    // empty when it can.
    std::string refusal;
};

// The design's details from the groups' details (their summaries) and their values (absent for
// summary statistics). Never throws; well under 50 ms for groups of up to 100 values.
DesignDetails designDetails(Design design, const TestDetails& groups,
                            std::optional<GroupValues> values, double testValue,
                            const DetailsChoices& choices) noexcept;

// The details as text and as an HTML table, as detailsText and detailsHtml write them for the
// independent design: the two group lines first, then the design's lines.
std::string designText(const DesignDetails& d, const TestDetails& groups, std::int64_t group1,
                       std::int64_t group2, std::string_view name1 = {},
                       std::string_view name2 = {});
std::string designHtml(const DesignDetails& d, const TestDetails& groups, std::int64_t group1,
                       std::int64_t group2, std::string_view name1 = {},
                       std::string_view name2 = {});
