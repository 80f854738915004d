// SPDX-License-Identifier: GPL-3.0-or-later
// The power of the pooled t-test and the group size a power needs.
#pragma once

#include <cstdint>

// Planning the two-sided pooled (Student's) t-test with equal groups: its exact power from the
// noncentral t distribution, and the smallest group size that reaches a power. Both never throw
// and take at most a few milliseconds for any input, so they can follow typing.

// The most per group a plan names; more reads as "more than 1e9 per group".
inline constexpr std::int64_t kMostPerGroup = 1'000'000'000;

struct SampleSizePlan {
    enum class Kind {
        Found,        // perGroup holds the answer
        MoreThanMost, // even kMostPerGroup per group fall short
        NoAnswer,     // alpha or power outside (0, 1), an effect size of 0 or not finite
    };
    Kind kind = Kind::NoAnswer;
    std::int64_t perGroup = 0; // at least 2; 0 unless Found
};

// The smallest n per group (2 or more) at which the test at level alpha detects a standardized
// difference of effectSize (either sign) with at least the given power.
SampleSizePlan sampleSizePerGroup(double effectSize, double alpha, double power) noexcept;

// The power of the test at level alpha with perGroup values in each group for a standardized
// difference of effectSize (either sign; 0 gives alpha). NaN for alpha outside (0, 1), fewer than
// 2 per group or an effect size that is NaN.
double powerPerGroup(double effectSize, double alpha, std::int64_t perGroup) noexcept;

// The same for the one-sample and the paired t-test (R's power.t.test with type "one.sample" or
// "paired", strict = TRUE): n values or pairs on n - 1 d.f., noncentrality effectSize sqrt(n).
// One-sided at alpha (in the direction of the effect) when oneSided, else two-sided. The plan's
// perGroup holds the values or pairs needed.
double powerOneSample(double effectSize, double alpha, std::int64_t n, bool oneSided) noexcept;
SampleSizePlan sampleSizeOneSample(double effectSize, double alpha, double power,
                                   bool oneSided) noexcept;
