// SPDX-License-Identifier: GPL-3.0-or-later
// The paired and one-sample designs written out: their lines of the details text and their rows
// of the HTML table, after the groups' lines.
#include "stats/DesignDetails.h"

#include "stats/DetailsText.h"
#include "stats/NumberText.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

using namespace DetailsText;

namespace {

// A group as the details call it: "Group 3", or "casein (group 3)" at the head of a line and
// "casein" in a sentence when it was given a name.
struct GroupNames {
    // head is for the start of a line, lower is for inside a sentence, and plain is for inside
    // brackets.
    std::string head1, head2, lower1, lower2;
    std::string plain1, plain2; // "casein", "Group 3": inside brackets
};
GroupNames groupNames(std::int64_t group1, std::int64_t group2, std::string_view name1,
                      std::string_view name2)
{
    GroupNames names;
    // The group number is g when it is positive; otherwise it is the position, 1 or 2. A name
    // counts as given only when it is non-empty and differs from "Group N". For example, "casein"
    // with g = 3 gives "casein (group 3)", "casein" and "casein". An empty name for the second
    // group with g = 0 gives "Group 2", "group 2" and "Group 2".
    auto one = [](std::string_view n, std::int64_t g, int which, std::string& head,
                  std::string& lower, std::string& plain) {
        const std::string number = NumberText::integer(g > 0 ? g : which);
        const bool given = !n.empty() && n != "Group " + number;
        head = given ? std::string(n) + " (group " + number + ")" : "Group " + number;
        lower = given ? std::string(n) : "group " + number;
        plain = given ? std::string(n) : "Group " + number;
    };
    one(name1, group1, 1, names.head1, names.lower1, names.plain1);
    one(name2, group2, 2, names.head2, names.lower2, names.plain2);
    return names;
}

std::string groupLines(const TestDetails& g, const GroupNames& names)
{
    // One digit count, worked out from both means, is used for both lines so the two means print
    // alike; SD and SEM always use 5.
    const int digits = distinctDigits(g.group1.mean, g.group2.mean, 6);
    auto line = [&](const GroupSummary& s, const std::string& head) {
        return head + ": mean " + number(s.mean, digits) + ", SD " + number(s.sd, 5) + ", SEM " +
               number(s.sem, 5) + ", n " + NumberText::integer(s.n) + "\n";
    };
    return line(g.group1, names.head1) + line(g.group2, names.head2);
}

// The words of one block: for the differences of pairs, or for one group's values.
struct BlockWords {
    std::string tHead;      // "Paired t", "One-sample t (Group 1)"
    std::string difference; // "Mean of the differences (first - second)", "Mean - 0"
    std::string effect;     // "Cohen's d_z", "Cohen's d"
    std::string normality;  // "Normality of the differences (Shapiro-Wilk)"
    std::string median;     // "Hodges-Lehmann median of the differences"
    std::string values;     // "differences", "values"
    std::string units;      // "pairs", "values"
    std::string one;        // "pair", "value"
};

// The strings follow the order of BlockWords' fields, tHead first and one last.
BlockWords pairedWords()
{
    return {"Paired t",
            "Mean of the differences (first - second)",
            "Cohen's d_z",
            "Normality of the differences (Shapiro-Wilk)",
            "Hodges-Lehmann median of the differences",
            "differences",
            "pairs",
            "pair"};
}

// The test value goes into the difference label through NumberText::readable, and the group's
// plain name goes into the t head.
BlockWords oneSampleWords(const std::string& head, double testValue)
{
    return {"One-sample t (" + head + ")",
            "Mean - " + NumberText::readable(testValue),
            "Cohen's d",
            "Normality (Shapiro-Wilk)",
            "Hodges-Lehmann median",
            "values",
            "values",
            "value"};
}

// n - 1 as a text; 0 where n is none, however negative a count typed as the summaries' n is.
std::string dfText(const OneSampleDetails& d)
{
    // Examples: n = 10 gives "9", n = 1 gives "0", and n = -3 also gives "0" instead of a negative
    // count.
    return NumberText::integer(d.summary.n > 0 ? d.summary.n - 1 : 0);
}

// A block has three sections in a fixed order: the t-test lines, the values-based lines and the
// Bayes/sample-size lines. A section that cannot be computed still prints its labels with a
// reason, so blocks for different groups read alike.
std::string block(const OneSampleDetails& d, const BlockWords& w, const DetailsChoices& choices)
{
    const Alternative alternative = choices.alternative;
    const std::string ci = confidenceName(choices.confidence);
    const std::string df = dfText(d);
    std::string text;
    if (d.tested()) {
        text += w.tHead + " = " + number(d.t) + ", d.f. " + df + ", " +
                sidedPValueText(d.p, alternative) + "\n";
        text += w.difference + " = " + number(d.difference) + ", SE " + number(d.se) + ", " + ci +
                " " + interval(d.differenceCI) + "\n";
        text += w.effect + " = " + number(d.effect) + ", " + ci + " " + interval(d.effectCI) + "\n";
    } else {
        // When n >= 2 and tested() still fails, the SD is not above 0, so the values are reported
        // as not varying.
        const std::string why = d.summary.n < 2
                                    ? "not defined for fewer than 2 " + w.units
                                    : "not defined, as the " + w.values + " do not vary";
        text += w.tHead + ": " + why + "\n";
        text += w.difference + " = " + number(d.difference) + "\n";
        text += w.effect + ": not defined\n";
    }

    // A group typed as summary statistics gets the same three labels with "needs raw values".
    if (!d.fromValues) {
        text += w.normality + ": needs raw values\nWilcoxon signed-rank V: needs raw values\n" +
                w.median + ": needs raw values\n";
    } else {
        const ShapiroWilk& s = d.fromValues->normality;
        text += w.normality + ": ";
        // Each ShapiroWilk status gets its own one-line reason; only Done prints W and P.
        switch (s.status) {
        case ShapiroWilk::Status::Done:
            text += "W = " + wText(s.w) + ", " + pValueText(s.p) + "\n";
            break;
        case ShapiroWilk::Status::WrongCount:
            text += "needs 3 to 5000 " + w.values + "\n";
            break;
        case ShapiroWilk::Status::AllEqual:
            text += "all " + w.values + " equal\n";
            break;
        case ShapiroWilk::Status::NotFinite:
            text += "a value is not finite\n";
            break;
        }
        const SignedRankTest& r = d.fromValues->signedRank;
        // A NaN V means the signed-rank test could not run, so its median line is also marked not
        // defined.
        if (std::isnan(r.v)) {
            text += "Wilcoxon signed-rank V: not defined\n" + w.median + ": not defined\n";
        } else {
            // Only pairedWords uses "differences", so this choice tells the paired wording from
            // the one-sample wording.
            const std::string zero = w.values == "differences" ? "all differences are zero"
                                                               : "all values equal the test value";
            text += "Wilcoxon signed-rank V = " + NumberText::plain(r.v) + ", ";
            // When V is defined but P is NaN, the reason printed is that every value sits on the
            // test value. A defined P states whether it is exact or comes from the tie-corrected
            // normal approximation.
            text += std::isnan(r.p) ? sidedPName(alternative) + " not defined, as " + zero + "\n"
                                    : sidedPValueText(r.p, alternative) +
                                          (r.exact ? " (exact)\n"
                                                   : " (normal approximation, ties corrected)\n");
            text += w.median + " = " + number(r.median) + ", ";
            // The checks run in this order. No counted values means all are zero. Then a single
            // value. Then no interval reached. Then a lower confidence than asked: asking 95 % and
            // reaching 90 % prints "90% CI [...] (too few values for 95%)". Otherwise the interval
            // at the confidence asked.
            if (r.counted == 0)
                text += "no confidence interval, as " + zero + "\n";
            else if (d.summary.n == 1)
                text += "no confidence interval from one " + w.one + "\n";
            else if (r.confidence == 0 || std::isnan(r.medianCI.low))
                text += "no confidence interval, as the " + w.values + " are too few or too tied\n";
            else if (r.confidence < choices.confidence)
                text += number(100 * r.confidence) + "% CI " + interval(r.medianCI) + " (too few " +
                        w.values + " for " + number(100 * choices.confidence) + "%)\n";
            else
                text += ci + " " + interval(r.medianCI) + "\n";
        }
    }

    // The Bayes factor is printed from its logarithm, so very large or very small factors do not
    // overflow. The r shown is fixed text.
    if (d.tested()) {
        text += "Bayes factor BF10 = " + NumberText::significantFromLog(d.logBayesFactor, 4) +
                " (JZS prior, r = 0.7071)\n";
        if (d.for80.kind != SampleSizePlan::Kind::NoAnswer) {
            // Stripping "Cohen's " leaves "d" or "d_z", the symbol used in the sample-size line.
            const std::string name = w.effect.substr(std::string("Cohen's ").size());
            text += "Sample size for 80% power at " + name + " = " + number(d.effect) + ": " +
                    planText(d.for80) + " " + w.units + " (90%: " + planText(d.for90) + ")\n";
        }
    } else {
        text += "Bayes factor BF10: not defined\n";
    }
    return text;
}

// "significantly above 0", "not significantly different from 0".
std::string verdict(const OneSampleDetails& d, Alternative alternative, const std::string& value)
{
    // A P counts as significant when levelOf gives it a positive level; the conclusions phrase
    // this as the 5% level.
    const bool significant = levelOf(d.p) > 0;
    // The direction word follows the alternative, so a one-sided test never says "different from".
    const char* way = alternative == Alternative::FirstGreater ? "above "
                      : alternative == Alternative::FirstLess  ? "below "
                                                               : "different from ";
    return std::string(significant ? "significantly " : "not significantly ") + way + value;
}

std::string tBracket(const OneSampleDetails& d)
{
    // This gives the bracket "(t(df) = t, P text)" that both conclusions quote after each verdict.
    return "(t(" + dfText(d) + ") = " + number(d.t) + ", " + pValueText(d.p) + ")";
}

std::string sidedWords(Alternative alternative)
{
    // Two-sided adds nothing. The leading and trailing commas let the one-sided words sit between
    // the finding and "at the 5% level".
    return alternative == Alternative::FirstGreater ? ", one-sided (first greater),"
           : alternative == Alternative::FirstLess  ? ", one-sided (first less),"
                                                    : "";
}

bool normalityInDoubt(const OneSampleDetails& d)
{
    // Doubt about normality needs a completed Shapiro-Wilk test with P below a fixed 0.05.
    // Summary-only groups and other statuses never raise it.
    return d.fromValues && d.fromValues->normality.status == ShapiroWilk::Status::Done &&
           d.fromValues->normality.p < 0.05;
}

std::string pairedConclusion(const OneSampleDetails& d, const DetailsChoices& choices,
                             const GroupNames& names)
{
    // pairedConclusion is only called for a tested part, so d.p and d.t are defined here.
    std::string text = "Conclusion: the paired t-test finds ";
    text += levelOf(d.p) > 0 ? "a significant difference" : "no significant difference";
    text += sidedWords(choices.alternative) + " at the 5% level " + tBracket(d) + "; " +
            names.lower1 + "'s values are ";
    // The sign of the difference picks the wording. For example, a difference of -2.5 reads "on
    // average 2.5 lower than group 2's", and exactly 0 reads "the same as".
    if (d.difference == 0)
        text += "on average the same as " + names.lower2 + "'s";
    else
        text += "on average " + number(std::fabs(d.difference)) +
                (d.difference > 0 ? " higher" : " lower") + " than " + names.lower2 + "'s";
    // The interval is the mean difference's interval at the confidence chosen, one-sided if the
    // alternative is.
    text += " (" + confidenceName(choices.confidence) + " of the mean difference " +
            interval(d.differenceCI) + ")";
    if (normalityInDoubt(d))
        text += "; Shapiro-Wilk's P of the differences is below 0.05, so the signed-rank test may "
                "suit these data better";
    return text + ".\n";
}

std::string oneSampleConclusion(const DesignDetails& d, const GroupNames& names)
{
    // The test value is written once and shared by every clause.
    const std::string value = NumberText::readable(d.testValue);
    std::vector<std::string> clauses;
    std::vector<std::string> doubtful;
    for (std::size_t i = 0; i < d.parts.size(); ++i) {
        const OneSampleDetails& part = d.parts[i];
        const std::string& name = i == 0 ? names.lower1 : names.lower2;
        // An untested part gives no clause. If both are untested, the function returns an empty
        // string and no conclusion line is written.
        if (!part.tested()) continue;
        clauses.push_back(name + "'s mean is " + verdict(part, d.choices.alternative, value) + " " +
                          tBracket(part));
        if (normalityInDoubt(part)) doubtful.push_back(name);
    }
    if (clauses.empty()) return {};
    const std::string sided = sidedWords(d.choices.alternative);
    // Two-sided gives "at the 5% level, group 1's mean ..."; a one-sided alternative puts its
    // words in place of that comma.
    std::string text =
        "Conclusion: at the 5% level" + (sided.empty() ? "," : sided) + " " + clauses.front();
    for (std::size_t i = 1; i < clauses.size(); ++i)
        text += "; " + clauses[i];
    if (!doubtful.empty())
        text += "; Shapiro-Wilk's P is below 0.05 for " +
                (doubtful.size() == 2 ? doubtful[0] + " and " + doubtful[1] : doubtful[0]) +
                ", so the signed-rank test may suit these data better";
    return text + ".\n";
}

} // namespace

std::string designText(const DesignDetails& d, const TestDetails& groups, std::int64_t group1,
                       std::int64_t group2, std::string_view name1, std::string_view name2)
{
    // The independent design keeps its own writer; everything below handles paired and one-sample.
    if (d.design == Design::Independent) return detailsText(groups, group1, group2, name1, name2);
    const GroupNames names = groupNames(group1, group2, name1, name2);
    std::string text = groupLines(groups, names);
    // After a refusal, the parts are not read: the group lines are followed only by the reason.
    if (!d.refusal.empty()) return text + d.refusal + "\n";
    if (d.design == Design::Paired) {
        // Without a refusal, the paired branch of designDetails pushed exactly one part.
        const OneSampleDetails& part = d.parts.front();
        text += block(part, pairedWords(), d.choices);
        // The conclusion needs a defined t and P, so an untested paired block ends without one.
        if (part.tested()) text += pairedConclusion(part, d.choices, names);
        return text;
    }
    // Each of the two blocks uses its group's plain name in the t head, for example "One-sample t
    // (casein)".
    text += block(d.parts[0], oneSampleWords(names.plain1, d.testValue), d.choices);
    text += block(d.parts[1], oneSampleWords(names.plain2, d.testValue), d.choices);
    return text + oneSampleConclusion(d, names);
}

namespace {

// A P in a cell: the number alone, so that a spreadsheet takes it for one.
std::string pCell(double p)
{
    // Only a leading "P = " or "P " is removed: "P = 0.031" becomes "0.031", "P < 0.001" becomes
    // "< 0.001", and any other text is left as it is.
    const std::string text = pValueText(p);
    if (text.starts_with("P = ")) return text.substr(4);
    if (text.starts_with("P ")) return text.substr(2);
    return text;
}

} // namespace

std::string designHtml(const DesignDetails& d, const TestDetails& groups, std::int64_t group1,
                       std::int64_t group2, std::string_view name1, std::string_view name2)
{
    if (d.design == Design::Independent) return detailsHtml(groups, group1, group2, name1, name2);
    // Five columns throughout, as the independent table has.
    std::string rows;
    // Every row goes through appendHtmlRow into one buffer, and the body of the table is built
    // from that buffer at the end.
    auto row = [&rows](const char* cell, std::initializer_list<std::string> cells) {
        appendHtmlRow(rows, cell, cells);
    };
    const GroupNames names = groupNames(group1, group2, name1, name2);
    // The digit count matches groupLines, so the table's means agree with the text.
    const int digits = distinctDigits(groups.group1.mean, groups.group2.mean, 6);
    row("th", {"Group", "Mean", "SD", "SEM", "n"});
    auto summaryRow = [&](const GroupSummary& s, const std::string& head, int meanDigits) {
        row("td", {head, number(s.mean, meanDigits), number(s.sd, 5), number(s.sem, 5),
                   NumberText::integer(s.n)});
    };
    summaryRow(groups.group1, names.head1, digits);
    summaryRow(groups.group2, names.head2, digits);
    // With a refusal, the table keeps the two group rows and then puts the reason alone in a
    // header row.
    if (d.refusal.empty()) {
        if (d.design == Design::Paired)
            summaryRow(d.parts.front().summary, "Differences (first - second)", 6);
        const std::string ci = confidenceName(d.choices.confidence);
        const bool paired = d.design == Design::Paired;
        const std::string value = NumberText::readable(d.testValue);
        const bool twoSided = d.choices.alternative == Alternative::TwoSided;
        // The P column's header names the sidedness, so a one-sided table says which tail its P
        // values come from.
        row("th",
            {"Test", "Statistic", "d.f.", twoSided ? "P" : sidedPName(d.choices.alternative), ""});
        for (std::size_t i = 0; i < d.parts.size(); ++i) {
            const OneSampleDetails& p = d.parts[i];
            // Paired rows need no group suffix. One-sample rows add ", " and the group's head, for
            // example ", casein (group 3)".
            const std::string of =
                paired ? std::string() : ", " + (i == 0 ? names.head1 : names.head2);
            // A row appears only where its statistic exists: a t row for tested parts, a
            // Shapiro-Wilk row when the status is Done, and a signed-rank row when its P is
            // defined.
            if (p.tested())
                row("td", {(paired ? "Paired t" : "One-sample t against " + value) + of,
                           number(p.t), dfText(p), pCell(p.p), ""});
            if (!p.fromValues) continue;
            const ShapiroWilk& s = p.fromValues->normality;
            if (s.status == ShapiroWilk::Status::Done)
                row("td",
                    {std::string(twoSided ? "Shapiro-Wilk W" : "Shapiro-Wilk W (P of normality)") +
                         (paired ? ", differences" : of),
                     wText(s.w), "", pCell(s.p), ""});
            const SignedRankTest& r = p.fromValues->signedRank;
            if (!std::isnan(r.p))
                row("td", {std::string(r.exact ? "Wilcoxon signed-rank V (exact)"
                                               : "Wilcoxon signed-rank V") +
                               of,
                           NumberText::plain(r.v), "", pCell(r.p), ""});
        }
        // A second header turns the same five columns into estimate, value, SE and the two
        // interval ends.
        row("th", {"Estimate", "Value", "SE", ci + " low", ci + " high"});
        auto estimate = [&](const std::string& what, double v, const std::string& se,
                            const Interval& i) {
            // Both ends of an interval share one digit count, worked out from the pair and passed
            // 4, so the low and high cells print alike.
            const int ciDigits = distinctDigits(i.low, i.high, 4);
            row("td", {what, number(v), se, number(i.low, ciDigits), number(i.high, ciDigits)});
        };
        for (std::size_t i = 0; i < d.parts.size(); ++i) {
            const OneSampleDetails& p = d.parts[i];
            const std::string of =
                paired ? std::string() : ", " + (i == 0 ? names.head1 : names.head2);
            if (p.tested()) {
                estimate(paired ? "Mean of the differences" : "Mean - " + value + of, p.difference,
                         number(p.se), p.differenceCI);
                estimate((paired ? "Cohen's d_z" : "Cohen's d") + of, p.effect, "", p.effectCI);
            }
            if (p.fromValues) {
                const SignedRankTest& r = p.fromValues->signedRank;
                // The median row appears when either end of its interval is defined. The label
                // shows the reached confidence when it falls short of the one asked.
                if (!std::isnan(r.medianCI.low) || !std::isnan(r.medianCI.high)) {
                    const std::string what = (paired ? "Hodges-Lehmann median of the differences"
                                                     : "Hodges-Lehmann median") +
                                             of +
                                             (r.confidence < d.choices.confidence
                                                  ? " (" + number(100 * r.confidence) + "% CI)"
                                                  : "");
                    estimate(what, r.median, "", r.medianCI);
                }
            }
            // The Bayes factor row comes last for each part and leaves its three other cells
            // empty.
            if (p.tested())
                row("td", {"Bayes factor BF10" + of,
                           NumberText::significantFromLog(p.logBayesFactor, 4), "", "", ""});
        }
    } else {
        row("th", {d.refusal, "", "", "", ""});
    }
    // The rows are wrapped in a full UTF-8 HTML page holding one bordered table.
    return "<html><head><meta charset=\"utf-8\"/></head><body>\n"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n" +
           rows + "</table>\n</body></html>\n";
}
