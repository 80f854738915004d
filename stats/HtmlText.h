// SPDX-License-Identifier: GPL-3.0-or-later
// Text escaped to stand in HTML.
#pragma once

#include <string>
#include <string_view>

// Text made safe to stand in HTML: the characters that markup would read are escaped.
inline std::string htmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
