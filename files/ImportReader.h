#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// One step of an import, in file order: either a refused line (the user is told the file is
// incorrectly formatted) or the values of one group.
struct ImportItem {
    bool refused = false;
    std::size_t valueCount = 0; // fields on the value line
    std::vector<double> values; // the first of them, at most the number asked to keep
};

// Reads an import file: pairs of a label line (not starting with a number) and a value line
// (numbers separated by commas or by tabs). Lines may end in LF, CR LF or CR; a UTF-8 byte-order
// mark and blank lines at the end are ignored. Only the first keepValues values of a line are
// kept, since a group has room for no more.
std::vector<ImportItem> readImport(std::string_view data, std::size_t keepValues);

// Whether the bytes can be read as text at all.
bool looksLikeText(std::string_view data);
