// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ResultSentence.h"

#include "stats/NumberText.h"
#include "stats/TestDetails.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const std::string kMinus = "\u2212";

// printf into a string; the formats here never need more than 400 characters.
std::string printed(const char* format, int digits, double x)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, digits, x);
    return buffer;
}

std::string superscript(int exponent)
{
    static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out = exponent < 0 ? "⁻" : "";
    const std::string decimal = std::to_string(std::abs(exponent));
    for (const char c : decimal)
        out += digits[c - '0'];
    return out;
}

// "1.23 × 10⁸": three significant digits.
std::string powerOfTen(double magnitude)
{
    const std::string e = printed("%.*e", 2, magnitude); // "1.23e+08"
    const std::size_t at = e.find('e');
    return e.substr(0, at) + " × 10" + superscript(std::atoi(e.c_str() + at + 1));
}

std::string unsignedNumber(double magnitude)
{
    if (std::isnan(magnitude)) return "undefined";
    if (std::isinf(magnitude)) return "∞";
    if (magnitude == 0) return "0.00";
    if (magnitude >= 1e6 || magnitude < 1e-4) return powerOfTen(magnitude);
    if (magnitude >= 0.01) return printed("%.*f", 2, magnitude);
    // Below 0.01 two decimals would show none of the number's own digits (0.005 as 0.01): three
    // significant digits, the exponent taken after rounding (0.0099996 is 0.0100).
    const std::string e = printed("%.*e", 2, magnitude);
    const int exponent = std::atoi(e.c_str() + e.find('e') + 1);
    return printed("%.*f", 2 - exponent, magnitude);
}

std::string dfText(double df)
{
    if (df == std::floor(df) && std::fabs(df) < 9e18)
        return NumberText::integer(static_cast<std::int64_t>(df));
    return sentenceNumber(df);
}

std::string htmlEscaped(std::string_view text)
{
    std::string out;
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

} // namespace

std::string sentenceNumber(double x)
{
    const std::string text = unsignedNumber(std::fabs(x));
    return x < 0 ? kMinus + text : text;
}

std::string sentenceP(double p)
{
    if (std::isnan(p)) return "p undefined";
    if (p < 0.001) return "p < .001";
    if (p > 0.9995) return "p > .999";
    // One more decimal where three would put a P on the other side of a level it is not.
    int decimals = 3;
    std::string text = printed("%.*f", decimals, p);
    while (decimals < 6 && (text == "0.050" || text == "0.010") && p != 0.05 && p != 0.01)
        text = printed("%.*f", ++decimals, p);
    return "p = " + text.substr(1);
}

ResultSentence resultSentence(const std::vector<SentenceGroup>& groups, const SentenceTest& test)
{
    ResultSentence s;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const SentenceGroup& g = groups[i];
        const std::string separator = i == 0                  ? ""
                                      : i + 1 < groups.size() ? ", "
                                      : groups.size() == 2    ? " and "
                                                              : ", and ";
        const std::string sd = sentenceNumber(g.sd);
        const std::string mean = sentenceNumber(g.mean);
        const std::string n = NumberText::integer(g.n);
        s.text += separator + g.name + " (M = " + mean + ", SD = " + sd + ", n = " + n + ")";
        s.html += separator + htmlEscaped(g.name) + " (<i>M</i> = " + mean + ", <i>SD</i> = " + sd +
                  ", <i>n</i> = " + n + ")";
    }
    if (!test.defined) {
        const std::string tail = " cannot be compared: " + test.undefinedReason + ".";
        s.text += tail;
        s.html += htmlEscaped(tail);
        return s;
    }
    const std::string verdict =
        test.significant ? " differed, " : " did not differ significantly, ";
    std::string df;
    for (const double v : test.df)
        df += (df.empty() ? "" : ", ") + dfText(v);
    const std::string rest =
        "(" + df + ") = " + sentenceNumber(test.value) + ", " + sentenceP(test.p) + ", ";
    const std::string effect = " = " + sentenceNumber(test.effectValue) + ", 95% CI [" +
                               sentenceNumber(test.effectCI.low) + ", " +
                               sentenceNumber(test.effectCI.high) + "].";
    s.text += verdict + test.statistic + rest + test.effect + effect;
    // The P's letter in italics too.
    std::string restHtml = htmlEscaped(rest);
    if (const std::size_t at = restHtml.find(", p "); at != std::string::npos)
        restHtml.replace(at + 2, 1, "<i>p</i>");
    s.html += verdict + test.statisticHtml + restHtml + test.effectHtml + effect;
    return s;
}

ResultSentence resultSentence(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                              std::string_view name1, std::string_view name2)
{
    auto name = [](std::string_view given, std::int64_t g, int which) {
        const std::string fallback = "Group " + NumberText::integer(g > 0 ? g : which);
        return given.empty() ? fallback : std::string(given);
    };
    const std::vector<SentenceGroup> groups = {
        {name(name1, group1, 1), d.group1.mean, d.group1.sd, d.group1.n},
        {name(name2, group2, 2), d.group2.mean, d.group2.sd, d.group2.n}};
    SentenceTest test;
    const bool pooled = d.decision.pooled;
    const TestStatistic& used = pooled ? d.student : d.welch;
    test.statistic = pooled ? "t" : "Welch's t";
    test.statisticHtml = pooled ? "<i>t</i>" : "Welch's <i>t</i>";
    test.df = {used.df};
    test.value = used.t;
    test.p = used.p;
    test.significant = d.decision.level > 0;
    test.effect = "g";
    test.effectHtml = "<i>g</i>";
    test.effectValue = d.hedgesG;
    test.effectCI = d.hedgesCI;
    if (d.group1.n < 2 || d.group2.n < 2) {
        test.defined = false;
        test.undefinedReason = "a group has fewer than 2 values, so there is no t-test";
    } else if (d.group1.sd == 0 && d.group2.sd == 0) {
        test.defined = false;
        test.undefinedReason = "both SDs are 0, so there is no t-test";
    }
    return resultSentence(groups, test);
}
