// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts and the HTML table rows that the details of every design write alike.
#include "stats/DetailsText.h"

#include "stats/HtmlText.h"
#include "stats/NumberText.h"

#include <algorithm>
#include <cmath>

namespace DetailsText {

std::string number(double x, int digits)
{
    return NumberText::significant(x, digits);
}

int distinctDigits(double a, double b, int minimum)
{
    if (a == b || !std::isfinite(a) || !std::isfinite(b)) return minimum;
    // The difference against the larger value (at most about 1e632, or 0 when the difference
    // overflows) gives the places needed, plus two.
    const double ratio = std::max(std::fabs(a), std::fabs(b)) / std::fabs(a - b);
    int digits = minimum;
    if (ratio > 1)
        digits = std::clamp(static_cast<int>(std::ceil(std::log10(ratio))) + 2, minimum, 15);
    while (digits < 15 && number(a, digits) == number(b, digits))
        ++digits;
    return digits;
}

std::string interval(const Interval& i)
{
    const int digits = distinctDigits(i.low, i.high, 4);
    return number(i.low, digits) + " to " + number(i.high, digits);
}

std::string wText(double w)
{
    int digits = 4;
    while (digits < 15 && w < 1 && number(w, digits) == "1")
        ++digits;
    return number(w, digits);
}

std::string planText(const SampleSizePlan& plan)
{
    switch (plan.kind) {
    case SampleSizePlan::Kind::Found:
        return NumberText::integer(plan.perGroup);
    case SampleSizePlan::Kind::MoreThanMost:
        return "more than 1e9";
    case SampleSizePlan::Kind::NoAnswer:
        break;
    }
    return "none";
}

void appendHtmlRow(std::string& rows, const char* cell, std::initializer_list<std::string> cells)
{
    rows += "<tr>";
    for (const std::string& c : cells)
        rows += std::string("<") + cell + ">" + htmlEscaped(c) + "</" + cell + ">";
    rows += "</tr>\n";
}

} // namespace DetailsText
