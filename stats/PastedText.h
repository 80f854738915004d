#pragma once

#include <string_view>
#include <vector>

// A pasted text cut into the values it holds, as a column or a row copied from a spreadsheet or
// a document: line breaks, tabs, commas, semicolons and blanks separate, and a run of them counts
// as one (an empty cell adds nothing). The pieces are views into the text, in order.
struct PastedText {
    std::vector<std::string_view> pieces;
    bool lineBreak = false; // the text holds a line break, as a copied cell does
};

PastedText splitPastedText(std::string_view text);
