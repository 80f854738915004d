// SPDX-License-Identifier: GPL-3.0-or-later
// A pasted text cut into the values it holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// A pasted text cut into the values it holds, as a column or a row copied from a spreadsheet or
// a document: line breaks, tabs, semicolons, blanks and commas separate, and a run of them counts
// as one (an empty cell adds nothing). Where the decimal mark is a comma, a piece written as one
// number with one comma between digits ("4,1") is that number, not two. The pieces are views
// into the text, in order.
struct PastedText {
    std::vector<std::string_view> pieces;
    bool lineBreak = false; // the text holds a line break, as a copied cell does
    // Where the decimal mark is a point: a line that holds one number written with a decimal
    // comma ("4,1"), which must not become two values. A row of values ("1,2,3") or a comma with
    // a blank after it does not count.
    bool decimalCommas = false;
    std::string_view decimalCommaCell; // the first such cell
    // Two or more lines with a value, and a line of two or more: a block of cells, whose columns
    // are groups of their own. A column copied with its header (a cell that is not a number
    // over cells that are) is a block too: its values are a group named by the header.
    bool block = false;
};

// The line (from 1) of a piece of text: line breaks before it, CR LF counting once.
std::size_t lineOf(std::string_view text, std::string_view piece);

PastedText splitPastedText(std::string_view text, bool decimalComma = false);

// The value of a piece, its comma read as the decimal mark where that is one.
std::optional<double> pastedNumber(std::string_view piece, bool decimalComma);
