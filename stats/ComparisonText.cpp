// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of several groups as the window shows it: its text, line by line, with words
// for every number that does not exist and the conclusion, and its HTML table.
#include "stats/GroupComparison.h"

#include "stats/HtmlText.h"
#include "stats/NumberText.h"
#include "stats/TestDetails.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Formats with NumberText::significant, four significant digits unless the caller asks for more.
std::string number(double x, int digits = 4)
{
    return NumberText::significant(x, digits);
}

// Enough digits for the two bounds of an interval to read differently.
std::string interval(const Interval& i)
{
    // Digits grow one at a time from 4 until the two bounds read differently, stopping at 15.
    // Bounds that are exactly equal stop at once, since more digits could never separate them.
    int digits = 4;
    while (digits < 15 && i.low != i.high && number(i.low, digits) == number(i.high, digits))
        ++digits;
    return number(i.low, digits) + " to " + number(i.high, digits);
}

std::string dfText(double df)
{
    // A whole-number d.f. is printed with up to 15 digits so that a large count shows in full. A
    // fractional one, as Welch's gives, is printed with 4.
    if (df == std::floor(df)) return number(df, 15);
    return number(df, 4);
}

std::string pairName(std::span<const ComparedGroup> groups, std::size_t a, std::size_t b)
{
    return groups[a].name + " - " + groups[b].name;
}

// A NaN F is how a test reports that it is undefined; the caller supplies the reason shown in
// brackets.
std::string fLine(const std::string& label, const FTest& f, const std::string& why)
{
    if (std::isnan(f.f)) return label + ": undefined (" + why + ")";
    return label + ": F = " + number(f.f) + ", d.f. " + dfText(f.df1) + " and " + dfText(f.df2) +
           ", " + pValueText(f.p);
}

// A group whose standard deviation came out 0: its values are all equal, or they differ by far
// less than the largest value of all the groups can be computed beside.
std::string noSpreadReason(const ComparedGroup& g)
{
    // Each value is compared with the first. If they are not all equal, a standard deviation of 0
    // can only come from rounding against larger values.
    const bool equal =
        std::all_of(g.values.begin(), g.values.end(), [&](double x) { return x == g.values[0]; });
    return equal ? "all values of " + g.name + " are equal"
                 : "the spread of " + g.name + " is too small beside the other values to compute";
}

// Why a test that needs spread in every group has none: the first group of one value or with
// every value equal, named.
std::string spreadReason(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    // The checks run in order for each group: no values, then one value, then no spread. The first
    // group that fails names the reason, and "no spread" is left only when none fails.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (c.counts[i] == 0) return groups[i].name + " has no values";
        if (c.counts[i] == 1) return groups[i].name + " has only one value";
        if (!(c.sds[i] > 0)) return noSpreadReason(groups[i]);
    }
    return "no spread";
}

// The first group without values, named; empty when every group has some.
std::string emptyReason(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    // Used for Brown-Forsythe and the rank tests, whose only other way to be undefined is values
    // that do not vary.
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (c.counts[i] == 0) return groups[i].name + " has no values";
    return {};
}

std::string withinReason(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    // An empty group is reported first, because the later checks assume every group has values.
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (c.counts[i] == 0) return groups[i].name + " has no values";
    // With no group empty, a total no larger than the number of groups means each group has
    // exactly one value. For example, 3 groups with 3 values in all.
    if (c.values <= static_cast<std::int64_t>(groups.size()))
        return "every group has only one value";
    // Values that differ inside some group show that the zero within-group spread came from
    // rounding, not from equal values.
    for (const ComparedGroup& g : groups)
        if (std::any_of(g.values.begin(), g.values.end(),
                        [&](double x) { return x != g.values[0]; }))
            return "the spread within the groups is too small beside the other values to compute";
    return "the values do not vary within the groups";
}

std::string normalityText(const ShapiroWilk& s)
{
    // Each status gets its own words; only Done shows W and P.
    switch (s.status) {
    case ShapiroWilk::Status::Done:
        return "W = " + number(s.w) + ", " + pValueText(s.p);
    case ShapiroWilk::Status::AllEqual:
        return "all values equal";
    case ShapiroWilk::Status::NotFinite:
        return "a value is not a finite number";
    case ShapiroWilk::Status::WrongCount:
        break;
    }
    return "fewer than 3 values";
}

// The pair's difference and a comma, or nothing where a group has no values to give one.
std::string differenceText(double difference)
{
    // A NaN difference marks a pair with an empty group, so the text skips straight to the reason
    // or CI.
    return std::isnan(difference) ? std::string() : "difference " + number(difference) + ", ";
}

std::string bayesText(double logBf)
{
    if (std::isnan(logBf)) return "undefined";
    // Formats from the logarithm, so a BF10 beyond the range of a double still prints.
    return NumberText::significantFromLog(logBf, 4);
}

std::string conclusion(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    using P = GroupComparison::Pairwise;
    // With no chosen procedure nothing is tested, and the remaining text would have no P to
    // report.
    if (c.chosen == P::None)
        return "no test is possible: the values do not vary, or a group has no values.";
    std::string omnibus, pairwise;
    double p = kNaN;
    std::vector<std::string> differing;
    // Keeps only the pairs whose adjusted P is below 0.05, as "name - name (adjusted P …)", for
    // the closing sentence.
    auto collect = [&](auto& list) {
        for (const auto& x : list)
            if (x.p < 0.05)
                differing.push_back(pairName(groups, x.first, x.second) + " (adjusted " +
                                    pValueText(x.p) + ")");
    };
    // The chosen pairwise procedure fixes the omnibus test quoted beside it: Games-Howell goes
    // with Welch, Tukey with the one-way ANOVA, and Dunn with Kruskal-Wallis.
    switch (c.chosen) {
    case P::GamesHowell:
        omnibus = "Welch's ANOVA";
        p = c.welch.p;
        pairwise = "Games-Howell";
        collect(c.gamesHowell);
        break;
    case P::Tukey:
        omnibus = "one-way ANOVA";
        p = c.anova.p;
        pairwise = "Tukey HSD";
        collect(c.tukey);
        break;
    case P::Dunn:
        omnibus = "Kruskal-Wallis";
        p = c.kruskalP;
        pairwise = "Dunn";
        collect(c.dunn);
        break;
    case P::None:
        break;
    }
    // A NaN P fails the comparison, so it reads as no difference.
    std::string s =
        p < 0.05 ? "the groups differ at the 5 % level by " + omnibus + " (" + pValueText(p) + ")"
                 : "no difference among the groups at the 5 % level by " + omnibus + " (" +
                       pValueText(p) + ")";
    if (differing.empty()) {
        s += "; " + pairwise + " finds no pair that differs.";
    } else {
        s += "; " + pairwise + " finds ";
        for (std::size_t i = 0; i < differing.size(); ++i)
            s += (i ? ", " : "") + differing[i];
        s += differing.size() == 1 ? " differs." : " differ.";
    }
    // Beside the test named, whether the rank test comes to the same verdict on the groups.
    if (c.chosen != P::Dunn && !std::isnan(c.kruskalP)) {
        // The rank test's verdict at 0.05 is compared with the omnibus test's verdict, and the
        // text says whether the two match.
        const bool rankDiffers = c.kruskalP < 0.05;
        s += " Kruskal-Wallis ";
        if (rankDiffers == (p < 0.05))
            s += "agrees (" + pValueText(c.kruskalP) + ").";
        else
            s += std::string("does not agree, as it finds ") +
                 (rankDiffers ? "a difference" : "no difference") + " (" + pValueText(c.kruskalP) +
                 ").";
    }
    // Tukey is chosen where the Welch procedures have no spread to work with, so the reason for
    // that is named.
    if (c.chosen == P::Tukey)
        s +=
            " Welch's ANOVA and Games-Howell are undefined here (" + spreadReason(c, groups) + ").";
    // Dunn is chosen where both analyses of variance are undefined, so the within-group reason is
    // given.
    if (c.chosen == P::Dunn)
        s += " The analyses of variance are undefined here (" + withinReason(c, groups) + ").";
    return s;
}

} // namespace

std::string comparisonText(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    // A count list that does not match the groups is treated like too few groups.
    if (groups.size() < 2 || c.counts.size() != groups.size())
        return "Check two or more groups to compare them.";
    std::string t = "Groups: " + NumberText::integer(static_cast<std::int64_t>(groups.size())) +
                    ", values: " + NumberText::integer(c.values) + "\n";
    // Computed once and reused as the reason for the ANOVA, eta squared, the Bayes factor and
    // Tukey, which share one cause for being undefined.
    const std::string within = withinReason(c, groups);
    t += fLine("One-way ANOVA", c.anova, within) + "\n";
    // Eta and omega squared are shown only where the ANOVA's F exists. The CI can still be missing
    // when F is too large to invert.
    if (std::isnan(c.anova.f))
        t += "Effect size eta squared: undefined (" + within + ")\n";
    else
        t += "Effect size eta squared = " + number(c.etaSquared) + ", 95% CI " +
             (std::isnan(c.etaSquaredCI.low) || std::isnan(c.etaSquaredCI.high)
                  ? std::string("undefined (F is too large to invert)")
                  : interval(c.etaSquaredCI)) +
             "; omega squared = " + number(c.omegaSquared) + "\n";
    t += fLine("Welch's ANOVA", c.welch, spreadReason(c, groups)) + "\n";
    // Without an empty group, Brown-Forsythe is undefined only because the distances from the
    // medians do not vary.
    const std::string empty = emptyReason(c, groups);
    t += fLine("Equal variances (Brown-Forsythe)", c.brownForsythe,
               empty.empty() ? "the distances from the medians do not vary within the groups"
                             : empty) +
         "\n";
    t += "Normality (Shapiro-Wilk): ";
    for (std::size_t i = 0; i < groups.size(); ++i)
        t += (i ? "; " : "") + groups[i].name + " " + normalityText(c.normality[i]);
    t += "\n";
    // Without an empty group, Kruskal-Wallis and Dunn are undefined only because all values are
    // equal.
    const std::string rankWhy = empty.empty() ? "all values are equal" : empty;
    if (std::isnan(c.kruskalH))
        t += "Kruskal-Wallis: undefined (" + rankWhy + ")\n";
    else
        t += "Kruskal-Wallis H = " + number(c.kruskalH) + ", d.f. " + dfText(c.kruskalDf) + ", " +
             pValueText(c.kruskalP) + " (chi-squared approximation, ties corrected)\n";
    if (std::isnan(c.logBayesFactor))
        t += "Bayes factor BF10: undefined (" + within + ")\n";
    else
        t += "Bayes factor BF10 = " + bayesText(c.logBayesFactor) +
             " (JZS prior on the effects, r = 0.5)\n";
    // Writes one line per pair. A NaN adjusted P writes the given reason in place of the CI and P.
    auto differences = [&](const std::string& title, const std::vector<PairDifference>& list,
                           const std::string& why) {
        t += title + ":\n";
        for (const auto& x : list) {
            t += "  " + pairName(groups, x.first, x.second) + ": " + differenceText(x.difference);
            if (std::isnan(x.p))
                t += why + "\n";
            else
                t += "CI " + interval(x.ci) + ", adjusted " + pValueText(x.p) + "\n";
        }
    };
    differences("Tukey HSD, 95% simultaneous CI", c.tukey, "undefined (" + within + ")");
    t += "Games-Howell (unequal variances), 95% simultaneous CI:\n";
    for (const auto& x : c.gamesHowell) {
        t += "  " + pairName(groups, x.first, x.second) + ": " + differenceText(x.difference);
        // Each pair finds its own reason: the first of its two groups with fewer than 2 values or
        // a standard deviation of 0 is named.
        if (std::isnan(x.p)) {
            std::string why;
            for (const std::size_t i : {x.first, x.second}) {
                if (c.counts[i] < 2)
                    why = groups[i].name +
                          (c.counts[i] == 0 ? " has no values" : " has only one value");
                else if (!(c.sds[i] > 0))
                    why = noSpreadReason(groups[i]);
                if (!why.empty()) break;
            }
            t += "undefined (" + why + ")\n";
        } else {
            t += "CI " + interval(x.ci) + ", adjusted " + pValueText(x.p) + "\n";
        }
    }
    t += "Dunn (ranks, Holm-adjusted):\n";
    // Dunn's pairs are undefined exactly when z is NaN, and they share the single rank reason.
    for (const auto& x : c.dunn) {
        t += "  " + pairName(groups, x.first, x.second) + ": ";
        if (std::isnan(x.z))
            t += "undefined (" + rankWhy + ")\n";
        else
            t += "z = " + number(x.z) + ", adjusted " + pValueText(x.p) + "\n";
    }
    t += "Conclusion: " + conclusion(c, groups);
    return t;
}

std::string comparisonHtml(const GroupComparison& c, std::span<const ComparedGroup> groups)
{
    std::string h = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
    // Each cell is HTML-escaped, so group names cannot break the table's markup.
    auto row = [&](std::initializer_list<std::string> cells) {
        h += "<tr>";
        for (const auto& x : cells)
            h += "<td>" + htmlEscaped(x) + "</td>";
        h += "</tr>\n";
    };
    auto head = [&](std::initializer_list<std::string> cells) {
        h += "<tr>";
        for (const auto& x : cells)
            h += "<th>" + htmlEscaped(x) + "</th>";
        h += "</tr>\n";
    };
    // Without a valid comparison, only the empty table is returned.
    if (groups.size() < 2 || c.counts.size() != groups.size()) return h + "</table>\n";
    // Cuts the "P" label from the P text. "P = 0.03" loses its first four characters to become
    // "0.03", and any other form, such as "P < 0.001", loses two to become "< 0.001".
    auto pOnly = [](double p) {
        const std::string s = pValueText(p);
        return s.rfind("P = ", 0) == 0 ? s.substr(4) : s.substr(2);
    };
    head({"Group", "n", "Mean", "SD", "Shapiro-Wilk W", "P"});
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& s = c.normality[i];
        const bool done = s.status == ShapiroWilk::Status::Done;
        const bool any = c.counts[i] > 0;
        // The mean is blank with no values, the SD with fewer than 2, and W and P unless
        // Shapiro-Wilk was done.
        row({groups[i].name, NumberText::integer(c.counts[i]), any ? number(c.means[i]) : "",
             c.counts[i] > 1 ? number(c.sds[i]) : "", done ? number(s.w) : "",
             done ? pOnly(s.p) : ""});
    }
    head({"Test", "Statistic", "d.f. 1", "d.f. 2", "P"});
    // Undefined tests, marked by a NaN F, get no row.
    auto fRow = [&](const std::string& name, const FTest& f) {
        if (!std::isnan(f.f))
            row({name, "F = " + number(f.f), dfText(f.df1), dfText(f.df2), pOnly(f.p)});
    };
    fRow("One-way ANOVA", c.anova);
    fRow("Welch's ANOVA", c.welch);
    fRow("Brown-Forsythe", c.brownForsythe);
    if (!std::isnan(c.kruskalH))
        row({"Kruskal-Wallis", "H = " + number(c.kruskalH), dfText(c.kruskalDf), "",
             pOnly(c.kruskalP)});
    head({"Estimate", "Value", "95% CI low", "95% CI high"});
    if (!std::isnan(c.anova.f)) {
        // Both CI bounds must exist to be shown; otherwise both cells stay blank.
        const bool ci = !std::isnan(c.etaSquaredCI.low) && !std::isnan(c.etaSquaredCI.high);
        row({"Eta squared", number(c.etaSquared), ci ? number(c.etaSquaredCI.low) : "",
             ci ? number(c.etaSquaredCI.high) : ""});
        row({"Omega squared", number(c.omegaSquared), "", ""});
    }
    if (!std::isnan(c.logBayesFactor))
        row({"Bayes factor BF10 (r = 0.5)", bayesText(c.logBayesFactor), "", ""});
    // Pairs with a NaN adjusted P are left out of the table rather than shown blank.
    auto pairs = [&](const std::string& title, const std::vector<PairDifference>& list) {
        head({title, "Difference", "CI low", "CI high", "Adjusted P"});
        for (const auto& x : list)
            if (!std::isnan(x.p))
                row({pairName(groups, x.first, x.second), number(x.difference), number(x.ci.low),
                     number(x.ci.high), pOnly(x.p)});
    };
    pairs("Tukey HSD", c.tukey);
    pairs("Games-Howell", c.gamesHowell);
    head({"Dunn (Holm)", "z", "Adjusted P"});
    for (const auto& x : c.dunn)
        if (!std::isnan(x.z)) row({pairName(groups, x.first, x.second), number(x.z), pOnly(x.p)});
    return h + "</table>\n";
}
