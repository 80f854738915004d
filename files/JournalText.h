// SPDX-License-Identifier: GPL-3.0-or-later
// The session journal's text: a session's data written and read back exactly.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct Module1;

// The session journal: the whole of a session's data as a text that gives it back exactly, so
// that a program that ended without saving can be taken up again. One line a record, ending in a
// line feed:
//
//   VarimoX session journal
//   format 1
//   saved no                      "yes" once the results were saved and nothing changed since
//   group 1 control               each stored group in order, its name escaped (none: default)
//   deleted 2                     a group deleted: its number is not given again
//   values 1 5 5 5
//   statistics 4 1 2 4            mean, SEM, SD and n as the store holds them
//   typing                        the group being typed
//   values 3
//   test 1 2 2.1213203435596424 0 6   first and second group, t, level, d.f.
//   deleted test                  a result deleted: its number is not given again
//   end 9c1f0e3a5b7d2468          FNV-1a 64 of every byte before this line
//
// Numbers are the shortest texts that read back as the same double (NaN and infinities by name),
// so every value and statistic returns bit for bit. The entry mode is not kept: a session taken
// up again starts in data entry, as every launch does.
namespace Journal {

inline constexpr int kFormat = 1;
// Far more than the fullest store takes (about 300 KB); anything larger is no journal.
inline constexpr std::size_t kMaxSize = std::size_t(1) << 20;

// The journal of m; saved tells that its groups and results are in a results file.
std::string text(const Module1& m, bool saved);

struct Reading {
    std::unique_ptr<Module1> data; // empty when the text was refused
    bool saved = false;
    std::string refusal; // why the text was refused, as the end of a sentence
};

// The data of a journal text. It is refused, and nothing of it kept, unless it is whole (its end
// line and checksum), of this format, and exactly the text that its own data writes: every group,
// value, name and result within the store's limits, every statistic the one its values give.
Reading read(std::string_view text);

// Whether a session holds something its user would miss: values being typed, or stored groups
// or results not in a results file.
bool worthOffering(const Module1& m, bool saved);

} // namespace Journal
