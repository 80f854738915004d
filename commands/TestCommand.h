// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a t-test is run: what the user typed is checked, the test is run once, a refusal
// is shown once, and the result is put on show in the store for the windows to show.
#pragma once

#include "store/TestRun.h"

#include <cstdint>
#include <optional>

class DataStore;

namespace TestCommand {

// The summaries typed in the SEM or SD entry window, each field already a number: the middle
// one is a SEM or an SD by the entry mode.
struct TypedSummaries {
    double mean1 = 0, spread1 = 0;
    std::int64_t n1 = 0;
    double mean2 = 0, spread2 = 0;
    std::int64_t n2 = 0;
};

// The t-test on the two groups whose numbers were typed (truncated toward zero, kept as doubles
// so that two numbers beyond the 64-bit range stay different): stored and put on show, or
// refused with one message. With the result store full the test is still shown, only not
// stored.
void testGroups(DataStore& store, double first, double second);

// The t-test on typed summaries: put on show, never stored.
void testSummaries(DataStore& store, const TypedSummaries& typed);

// A saved result run again on two groups just restored, stored but not put on show and with no
// message (the caller has checked that the result store has room); nothing when a number is no
// stored group.
std::optional<TestRun> rerunStored(DataStore& store, std::int64_t group1, std::int64_t group2);

} // namespace TestCommand
