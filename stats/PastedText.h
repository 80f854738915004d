#pragma once

#include <string_view>
#include <vector>

// A pasted text cut into the values it holds, as a column or a row copied from a spreadsheet or
// a document: line breaks, tabs, commas, semicolons and blanks separate, and a run of them counts
// as one (an empty cell adds nothing). The pieces are views into the text, in order.
struct PastedText {
    std::vector<std::string_view> pieces;
    bool lineBreak = false; // the text holds a line break, as a copied cell does
    // Every line holds one comma, between two digits, and nothing else separates: a column
    // copied where the comma is the decimal mark ("4,1" for 4.1), which must not become two
    // values. A row of values ("1,2,3") or a comma with a blank after it does not count.
    bool decimalCommas = false;
};

PastedText splitPastedText(std::string_view text);
