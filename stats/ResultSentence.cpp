// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of every design and of the comparison of groups, with their rounding.
#include "stats/ResultSentence.h"

#include "stats/DesignDetails.h"
#include "stats/GroupComparison.h"
#include "stats/HtmlText.h"
#include "stats/NumberText.h"
#include "stats/TestDetails.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The true minus sign, U+2212, written before negative numbers and test values in both the text
// and the HTML in place of an ASCII hyphen.
const std::string kMinus = "\u2212";

// printf into a string; the formats here never need more than 400 characters.
std::string printed(const char* format, int digits, double x)
{
    char buffer[400];
    // The "*" in each format takes digits as the precision, so every format passed here must hold
    // exactly one "%.*" conversion of a double; snprintf cuts the output at the buffer's size
    // rather than writing past it.
    std::snprintf(buffer, sizeof buffer, format, digits, x);
    return buffer;
}

// Maps each decimal digit of the exponent's magnitude to its Unicode superscript, led by a
// superscript minus when negative: -12 gives "⁻¹²", 8 gives "⁸".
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
    // Rounding to three significant digits happens before the exponent is read, so mantissa and
    // exponent agree: 999,600,000 prints "1.00e+09", giving "1.00 × 10⁹" rather than "10.0 × 10⁸".
    const std::string e = printed("%.*e", 2, magnitude); // "1.23e+08"
    const std::size_t at = e.find('e');
    // atoi reads the signed exponent after the 'e', dropping its plus sign and leading zero: "+08"
    // gives 8, "-05" gives -5.
    return e.substr(0, at) + " × 10" + superscript(std::atoi(e.c_str() + at + 1));
}

// Takes a magnitude that is zero or above; sentenceNumber strips the sign and adds it back.
std::string unsignedNumber(double magnitude)
{
    if (std::isnan(magnitude)) return "undefined";
    if (std::isinf(magnitude)) return "∞";
    // Zero is caught here because it is below 1e-4 and would otherwise print as a power of ten.
    if (magnitude == 0) return "0.00";
    // 0.00005 gives "5.00 × 10⁻⁵" and 2,500,000 gives "2.50 × 10⁶".
    if (magnitude >= 1e6 || magnitude < 1e-4) return powerOfTen(magnitude);
    // From 0.01 up to a million, two decimals: 323.576 gives "323.58".
    if (magnitude >= 0.01) return printed("%.*f", 2, magnitude);
    // Below 0.01 two decimals would show none of the number's own digits (0.005 as 0.01): three
    // significant digits, the exponent taken after rounding (0.0099996 is 0.0100).
    const std::string e = printed("%.*e", 2, magnitude);
    const int exponent = std::atoi(e.c_str() + e.find('e') + 1);
    // The precision is 2 minus the exponent, which always leaves three significant digits: 0.00123
    // reads "1.23e-03", exponent -3, five decimals, "0.00123"; 0.0099996 reads "1.00e-02", four
    // decimals, "0.0100".
    return printed("%.*f", 2 - exponent, magnitude);
}

std::string dfText(double df)
{
    // A whole d.f. prints as an integer, "20"; the 9e18 bound keeps the cast below the int64
    // limit. NaN fails the equality and infinity fails the bound, so both fall through to
    // sentenceNumber as "undefined" and "∞". A Welch d.f. of 17.346 gives "17.35".
    if (df == std::floor(df) && std::fabs(df) < 9e18)
        return NumberText::integer(static_cast<std::int64_t>(df));
    return sentenceNumber(df);
}

} // namespace

std::string sentenceNumber(double x)
{
    const std::string text = unsignedNumber(std::fabs(x));
    // The sign is added after formatting so it comes out as U+2212. Negative zero and NaN fail x <
    // 0 and get no sign; -2.5 gives "−2.50".
    return x < 0 ? kMinus + text : text;
}

std::string sentenceP(double p)
{
    if (std::isnan(p)) return "p undefined";
    // The two cutoffs come before any rounding, so 0.0004 reads "p < .001" and 0.9999 reads "p >
    // .999".
    if (p < 0.001) return "p < .001";
    if (p > 0.9995) return "p > .999";
    // One more decimal where three would put a P on the other side of a level it is not.
    int decimals = 3;
    std::string text = printed("%.*f", decimals, p);
    // Adds decimals while the rounded P would read as exactly .050 or .010 though it is not:
    // 0.0496 becomes "0.0496", and 0.04999 goes on to six decimals, "0.049990". A P of exactly
    // 0.05 stays "0.050".
    while (decimals < 6 && (text == "0.050" || text == "0.010") && p != 0.05 && p != 0.01)
        text = printed("%.*f", ++decimals, p);
    // substr(1) drops the leading zero, so "0.079" becomes "p = .079".
    return "p = " + text.substr(1);
}

namespace {

// "casein (M = 323.58, SD = 64.43, n = 12)".
ResultSentence groupText(const SentenceGroup& g)
{
    const std::string sd = sentenceNumber(g.sd);
    const std::string mean = sentenceNumber(g.mean);
    const std::string n = NumberText::integer(g.n);
    // Both forms share the same number strings. Only the name is escaped in the HTML, where the
    // statistics' letters are italicised.
    return {g.name + " (M = " + mean + ", SD = " + sd + ", n = " + n + ")",
            htmlEscaped(g.name) + " (<i>M</i> = " + mean + ", <i>SD</i> = " + sd +
                ", <i>n</i> = " + n + ")"};
}

// " differed, t(9) = −4.06, p = .003, d_z = −1.28, 95% CI [−1.89, −0.64]." after the groups;
// A test value, when given, follows the verdict ("did not differ significantly from 0").
void appendTest(ResultSentence& s, const SentenceTest& test, const std::string& testValue = {})
{
    const std::string compared = testValue.empty() ? "" : " from " + testValue;
    // An undefined test ends the sentence with its reason, with no statistic or P: "... cannot be
    // compared with 0: the SD is 0, so there is no t-test."
    if (!test.defined) {
        const std::string with = testValue.empty() ? "" : " with " + testValue;
        const std::string tail = " cannot be compared" + with + ": " + test.undefinedReason + ".";
        s.text += tail;
        s.html += htmlEscaped(tail);
        return;
    }
    const std::string verdict = test.significant
                                    ? " differed" + compared + ", "
                                    : " did not differ significantly" + compared + ", ";
    std::string df;
    for (const double v : test.df)
        df += (df.empty() ? "" : ", ") + dfText(v);
    const std::string statistic = "(" + df + ") = " + sentenceNumber(test.value) + ", ";
    const std::string sided = test.oneSided ? "one-sided " : "";
    const std::string p = sentenceP(test.p); // "p = .079", "p < .001"
    // Without an effect size the sentence ends after the P. Otherwise the effect's value follows,
    // then the interval under the label confidenceName makes from test.confidence.
    const std::string effect = test.effect.empty()
                                   ? "."
                                   : " = " + sentenceNumber(test.effectValue) + ", " +
                                         confidenceName(test.confidence) + " [" +
                                         sentenceNumber(test.effectCI.low) + ", " +
                                         sentenceNumber(test.effectCI.high) + "].";
    const std::string comma = test.effect.empty() ? "" : ", ";
    s.text += verdict + test.statistic + statistic + sided + p + comma + test.effect + effect;
    // The HTML italicises the p and drops it from the P string with substr(1), giving "<i>p</i> =
    // .079". The effect text has no letters needing escapes and goes in as it is.
    s.html += htmlEscaped(verdict) + test.statisticHtml + htmlEscaped(statistic) + sided +
              "<i>p</i>" + htmlEscaped(p.substr(1)) + comma + test.effectHtml + effect;
}

std::string testValueText(double x)
{
    const std::string text = NumberText::readable(x);
    // NumberText::readable's hyphen minus is swapped for U+2212, so -1.5 is written with the true
    // minus.
    return text.starts_with('-') ? kMinus + text.substr(1) : text;
}

} // namespace

ResultSentence resultSentence(const std::vector<SentenceGroup>& groups, const SentenceTest& test)
{
    ResultSentence s;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // With two groups the result is "A and B"; with three it is "A, B, and C", since i = 1 of
        // 3 takes ", " and i = 2 of 3 takes ", and ".
        const std::string separator = i == 0                  ? ""
                                      : i + 1 < groups.size() ? ", "
                                      : groups.size() == 2    ? " and "
                                                              : ", and ";
        const ResultSentence g = groupText(groups[i]);
        s.text += separator + g.text;
        s.html += separator + g.html;
    }
    appendTest(s, test);
    return s;
}

ResultSentence oneSampleSentence(const SentenceGroup& group, double testValue,
                                 const SentenceTest& test)
{
    ResultSentence s = groupText(group);
    appendTest(s, test, testValueText(testValue));
    return s;
}

namespace {

std::string groupName(std::string_view given, std::int64_t g, int which)
{
    // An empty name becomes "Group g" when the group number g is positive, else "Group 1" or
    // "Group 2" by position.
    return given.empty() ? "Group " + NumberText::integer(g > 0 ? g : which) : std::string(given);
}

// The t-test of one set of values against a value (the differences of pairs against 0).
SentenceTest oneSampleTest(const OneSampleDetails& part, const DetailsChoices& choices, bool paired)
{
    SentenceTest test;
    test.statistic = "t";
    test.statisticHtml = "<i>t</i>";
    test.df = {part.df};
    test.value = part.t;
    test.p = part.p;
    test.significant = part.p < 0.05;
    test.effect = paired ? "d_z" : "d";
    test.effectHtml = paired ? "<i>d</i><sub>z</sub>" : "<i>d</i>";
    test.effectValue = part.effect;
    test.effectCI = part.effectCI;
    test.confidence = choices.confidence;
    // Any alternative other than two-sided marks the P as one-sided in the sentence.
    test.oneSided = choices.alternative != Alternative::TwoSided;
    const std::string values = paired ? "pairs" : "values";
    // The count is checked before tested(), so a set with fewer than 2 values reports that reason
    // rather than the SD one.
    if (part.summary.n < 2) {
        test.defined = false;
        test.undefinedReason = "there are fewer than 2 " + values + ", so there is no t-test";
    } else if (!part.tested()) {
        test.defined = false;
        test.undefinedReason = paired ? "the differences' SD is 0, so there is no t-test"
                                      : "the SD is 0, so there is no t-test";
    }
    return test;
}

} // namespace

ResultSentence designSentence(const DesignDetails& design, const TestDetails& groups,
                              std::int64_t group1, std::int64_t group2, std::string_view name1,
                              std::string_view name2)
{
    if (design.design == Design::Independent)
        return resultSentence(groups, group1, group2, name1, name2);
    // A non-independent design with no parts shows its refusal, or a generic sentence when the
    // refusal is empty.
    if (design.parts.empty()) {
        const std::string why =
            design.refusal.empty() ? "This design cannot be shown." : design.refusal;
        return {why, htmlEscaped(why)};
    }
    const SentenceGroup first{groupName(name1, group1, 1), groups.group1.mean, groups.group1.sd,
                              groups.group1.n};
    const SentenceGroup second{groupName(name2, group2, 2), groups.group2.mean, groups.group2.sd,
                               groups.group2.n};
    // The paired design tests only the first part, the differences against 0, under both groups'
    // summaries.
    if (design.design == Design::Paired)
        return resultSentence({first, second},
                              oneSampleTest(design.parts.front(), design.choices, true));
    ResultSentence s;
    const SentenceGroup* named[] = {&first, &second};
    // One sample takes at most two parts, each group against the same test value, and joins the
    // two sentences with a space.
    for (std::size_t i = 0; i < design.parts.size() && i < 2; ++i) {
        const ResultSentence one = oneSampleSentence(
            *named[i], design.testValue, oneSampleTest(design.parts[i], design.choices, false));
        s.text += (i == 0 ? "" : " ") + one.text;
        s.html += (i == 0 ? "" : " ") + one.html;
    }
    return s;
}

ResultSentence resultSentence(const TestDetails& d, std::int64_t group1, std::int64_t group2,
                              std::string_view name1, std::string_view name2)
{
    const std::vector<SentenceGroup> groups = {
        {groupName(name1, group1, 1), d.group1.mean, d.group1.sd, d.group1.n},
        {groupName(name2, group2, 2), d.group2.mean, d.group2.sd, d.group2.n}};
    SentenceTest test;
    const bool pooled = d.decision.pooled;
    // The decision's pooled flag picks Student's t and its d.f. over Welch's.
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
    // The check on n comes first, so a group with fewer than 2 values outranks two zero SDs as the
    // reason.
    if (d.group1.n < 2 || d.group2.n < 2) {
        test.defined = false;
        test.undefinedReason = "a group has fewer than 2 values, so there is no t-test";
    } else if (d.group1.sd == 0 && d.group2.sd == 0) {
        test.defined = false;
        test.undefinedReason = "both SDs are 0, so there is no t-test";
    }
    return resultSentence(groups, test);
}

ResultSentence comparisonSentence(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    // Fewer than two groups, or means not matching the groups one to one, give an empty sentence;
    // sds and counts are then read at the same indexes as the means.
    if (groups.size() < 2 || c.means.size() != groups.size()) return {};
    std::vector<SentenceGroup> named;
    for (std::size_t i = 0; i < groups.size(); ++i)
        named.push_back({groups[i].name, c.means[i], c.sds[i], c.counts[i]});
    SentenceTest test;
    using P = GroupComparison::Pairwise;
    // Tukey reads the ANOVA's F and every other choice reads Welch's; the Dunn and None cases do
    // not use it.
    const FTest& f = c.chosen == P::Tukey ? c.anova : c.welch;
    switch (c.chosen) {
    case P::GamesHowell:
    case P::Tukey:
        test.statistic = c.chosen == P::Tukey ? "F" : "Welch's F";
        test.statisticHtml = c.chosen == P::Tukey ? "<i>F</i>" : "Welch's <i>F</i>";
        test.df = {f.df1, f.df2};
        test.value = f.f;
        test.p = f.p;
        test.effect = "η²";
        test.effectHtml = "<i>η</i>²";
        test.effectValue = c.etaSquared;
        test.effectCI = c.etaSquaredCI;
        break;
    // Kruskal-Wallis leaves the effect empty, so its sentence ends after the P.
    case P::Dunn:
        test.statistic = "H";
        test.statisticHtml = "<i>H</i>";
        test.df = {c.kruskalDf};
        test.value = c.kruskalH;
        test.p = c.kruskalP;
        break;
    case P::None:
        test.defined = false;
        test.undefinedReason = "the values do not vary, or a group has no values";
        break;
    }
    // The verdict always compares with 0.05. For None, p stays 0, but the test is undefined, so no
    // verdict is written.
    test.significant = test.p < 0.05;
    return resultSentence(named, test);
}
