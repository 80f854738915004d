// SPDX-License-Identifier: GPL-3.0-or-later
// The help windows that explain an analysis line by line: the window they share, and the
// sections of the test details and of the comparison of several groups.
#include "app/HelpWindows.h"

#include "platform/Platform.h"

#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>

// Only subclasses can build this window, since the constructor is protected, and each passes in
// its own static sections(). The browser is created and added in the member initialiser, so Text
// is already valid in the body below. It covers the window's whole 760 by 640 content area,
// anchored with AllSides. DocumentWindow's two boolean flags are passed as they stand.
ExplainedWindow::ExplainedWindow(const QString& title, const QString& accessibleName,
                                 const QList<std::pair<QString, QString>>& sections)
    : DocumentWindow(title, {760, 640}, true, true)
    , Text(addControl(new QTextBrowser, {0, 0, 760, 640}, AllSides))
{
    // The window may shrink to 240 by 160. The browser's own scrolling and wrapping keep all the
    // text reachable at that size, so no section is cut off.
    setContentMinimumSize({240, 160});
    // Called once during construction, before the window is first opened by Event_Open.
    closeOnKeys();
    // The browser scrolls the long text itself, so it wraps to any width the window is given.
    Text->setFrameShape(QFrame::NoFrame);
    // With the frame removed, this 10-pixel document margin is the only thing keeping the text off
    // the window's edges. Set it before setHtml so the first layout already uses it.
    Text->document()->setDocumentMargin(10);
    // Both the headings and the paragraphs are HTML-escaped below, so the built text holds no
    // anchors. Turning off openLinks still stops the browser from replacing its content with a
    // link target if one were ever clicked.
    Text->setOpenLinks(false);
    // The accessible name is passed separately from the title. Each subclass gives it in sentence
    // case ("Test details explained") while the title is in title case ("Test Details Explained").
    Text->setAccessibleName(accessibleName);
    // A line break within a paragraph separates the items of a list.
    QString html;
    // Each pair becomes one paragraph: the bold heading, a line break, then the text. For example
    // {"Groups", "How many..."} becomes "<p><b>Groups</b><br>How many...</p>". The order within
    // the paragraph matters: escaping runs first and '\n' is turned into "<br>" afterwards; the
    // other way round would escape the tag into the literal text "&lt;br&gt;". Escaping also lets
    // text such as "p < .001" or the quoted phrases show exactly as written. An empty list leaves
    // html empty and the browser blank.
    for (const auto& [heading, paragraph] : sections)
        html += "<p><b>" + heading.toHtmlEscaped() + "</b><br>" +
                paragraph.toHtmlEscaped().replace('\n', "<br>") + "</p>";
    // The whole text is set once, here. Nothing else in this file changes it, so the help stays as
    // built for the life of the window.
    Text->setHtml(html);
}

// Each time the window opens it is put back at the same place and size. It is centred
// horizontally, 40 pixels from the top, at 760 by 640, whatever size or position the user left it
// in.
void ExplainedWindow::Event_Open()
{
    // Only the screen's width is used below; the height is ignored, so the 640-pixel height is
    // kept even on a shorter screen.
    const QSize screen = platform().screenSize();
    // The left edge is half the screen width minus half the window's 760 width. For example, 1920
    // gives 960 - 380 = 580. An odd width such as 1367 gives 683.5 - 380 = 303.5, which the cast
    // truncates to 303. A screen narrower than 760, say 600, gives 300 - 380 = -80, which std::max
    // clamps to 0 so the window starts at the left edge instead of off-screen.
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - 380)), 40, 760, 640);
}

// sections() is static and reads no member, so it is safe to call in the initialiser list before
// the ExplainedWindow base has been constructed.
DetailsHelpWindow::DetailsHelpWindow()
    : ExplainedWindow("Test Details Explained", "Test details explained", sections())
{
}

// The list is built anew on every call, and its order is the order the sections appear in the
// window. Headings that name a line of the details must keep that line's wording, so changing a
// label in the details means changing the matching heading here too. Inside a paragraph, '\n' is
// the only way to break a line, as in the Design and Further reading sections. Any '<', '&' or
// quote is shown literally, because the base constructor escapes it.
QList<std::pair<QString, QString>> DetailsHelpWindow::sections()
{
    // Each inner brace pair is a heading and its paragraph, converted to std::pair<QString,
    // QString>. Neighbouring string literals with nothing between them join at compile time into
    // one paragraph, so where a literal is split has no effect on the text shown. Only an explicit
    // '\n' makes a line break.
    return {
        {"The test details",
         "Details... in the t-test window shows the last test in full, one line for each item "
         "below, in this order. Every P is two-sided unless Alternative says otherwise (see "
         "\"Design, Alternative and Confidence\" below). The five lines that need the values "
         "themselves (normality, equal variances, Mann-Whitney U, the Hodges-Lehmann shift and "
         "the rank-biserial r) "
         "read \"needs raw values\" when the groups were typed as summary statistics (SEM Entry "
         "or SD Entry). Where there is no t-test (a group of fewer than 2 values, or both SDs 0) "
         "the details say so and leave out what rests on t."},
        {"Group 1 and Group 2",
         "The mean, standard deviation (SD), standard error of the mean (SEM = SD / square root "
         "of n) and number of values (n) of each group, as tested. A group that was given a name "
         "is called by it, with its number."},
        {"Variance ratio F",
         "The larger variance divided by the smaller, with the degrees of freedom (n - 1) of the "
         "group with the larger variance first. The limit is the upper 2.5% point of the F "
         "distribution, so the check is a two-sided test at the 5% level; its P is twice the "
         "smaller tail. Within the limit the variances are taken as equal and Student's pooled "
         "t-test decides the result; beyond it Welch's approximate t-test does. The check itself "
         "assumes normal data and is easily misled by skewed values or outliers."},
        {"Student's t",
         "Student's t-test with the pooled variance: t, its n1 + n2 - 2 degrees of freedom and "
         "its exact P. It assumes that both groups come from normal distributions with the same "
         "variance. \"(used)\" marks the test that the variance ratio chose, whose P gives the "
         "significance level shown with the result."},
        {"Welch's t",
         "The t-test that keeps each group's own variance (Welch's test): t, the "
         "Welch-Satterthwaite degrees of freedom to 2 decimals, and its exact P. It does not "
         "assume equal variances. When the variances and the group sizes are about equal it "
         "agrees closely with Student's test; when they differ, above all when the smaller group "
         "has the larger variance, Student's P can be far too small and Welch's is the one to "
         "trust."},
        {"Difference of means",
         "The first group's mean minus the second's, its standard error and its 95% confidence "
         "interval, from the test used. The interval leaves out 0 exactly when that test is "
         "significant at the 5% level. It is in the units of the values, so it tells whether a "
         "difference is large enough to matter."},
        {"Hedges' g",
         "The difference of means in units of the pooled SD, with Hedges' correction for the "
         "slight overestimate of small samples, and its 95% confidence interval from the "
         "noncentral t distribution. It puts differences measured on different scales side by "
         "side. As a rough guide 0.2 is called a small effect, 0.5 a medium and 0.8 a large one "
         "(Cohen 1988), though what matters depends on the field."},
        {"Direction",
         "Which way the difference is taken: the first group minus the second. A positive t, "
         "difference, g and Hodges-Lehmann shift all mean that the first group's values are "
         "higher."},
        {"Normality (Shapiro-Wilk)",
         "For each group, Shapiro-Wilk's W (1 for values that fit a normal distribution "
         "perfectly) and the P of the hypothesis that the values come from a normal "
         "distribution; it needs 3 to 5000 values that are not all equal. A P below 0.05 says "
         "that the values look unlike a normal sample. A P above 0.05 does not show that they "
         "are normal: in small groups the test rarely detects anything. In large groups it flags "
         "departures too small to matter, as the t-test copes with moderate non-normality "
         "there."},
        {"Equal variances (Brown-Forsythe)",
         "A test of equal spread that is robust to non-normal data: an analysis of variance of "
         "the distances of the values from their group's median, F on 1 and n1 + n2 - 2 degrees "
         "of freedom. A P below 0.05 suggests that the spreads differ; Welch's test does not "
         "need them to be equal. Unlike the variance ratio, it is not misled by skewed values."},
        {"Mann-Whitney U",
         "The rank-sum test (Wilcoxon-Mann-Whitney), which compares the groups by the ranks of "
         "their values and assumes no normal distribution. U counts, over every pair of one value "
         "from each group, the pairs in which the first group's value is larger, a tie counting "
         "one half; it runs from 0 to n1 x n2. P is exact when both groups have fewer than 50 "
         "values and no value occurs twice; otherwise it comes from the normal approximation, "
         "corrected for ties and continuity. It tests whether the values of one group tend to be "
         "larger than those of the other, which is not the same as a difference of means."},
        {"Hodges-Lehmann shift",
         "The median of all the differences between a value of the first group and a value of "
         "the second: the rank test's estimate of how far the first group lies above the second, "
         "with its confidence interval. Groups too small to reach 95% get the highest level they "
         "allow, named on the line."},
        {"Rank-biserial r",
         "The effect size of the rank test: r = 1 - 2 U2 / (n1 x n2), where U2 counts the pairs "
         "in which the second group's value is larger (a tie one half). It runs from -1 to 1 and "
         "is signed as the shift: 1 when every value of the first group is larger than every "
         "value of the second, 0 when neither tends to be larger. Its 95% confidence interval "
         "comes from Fisher's z: tanh(atanh(r) - 1.96 SE) to tanh(atanh(r) + 1.96 SE), where SE "
         "is the rank test's standard error of U (corrected for ties) times 2 / (n1 x n2). When "
         "the groups do not overlap (r is -1 or 1) there is no such interval."},
        {"Bayes factor BF10",
         "How many times more likely the data are if the means differ than if they are equal, "
         "from Student's t and the group sizes, with the JZS prior of scale r = sqrt(2)/2 = "
         "0.7071 on the effect size, the usual medium scale (Rouder and others 2009). Above 1 it "
         "favours a difference, below 1 no "
         "difference. It is commonly read as: 1 to 3 anecdotal, 3 to 10 moderate, 10 to 30 "
         "strong, 30 to 100 very strong and above 100 extreme evidence for a difference; 1/3 to "
         "1 anecdotal, 1/10 to 1/3 moderate and below 1/10 strong evidence for no difference "
         "(after Jeffreys 1961). Unlike a P value, it can show evidence that there is no "
         "difference, not merely a lack of evidence for one."},
        {"Sample size for 80% power at g",
         "How many values per group a new study of the same design would need for Student's "
         "test at the 5% level to detect a difference as large as the g found here, with 80% "
         "power (and, in brackets, 90%). The g of a small study is uncertain and, among "
         "significant results, often too large, so take this as a lower guide. The power counts "
         "both tails of the test: a significant result in the wrong direction counts too (it "
         "matters only for very small effects). Options > Sample Size... plans for any effect "
         "size, level and power, and gives the power of a group size, counted the same way."},
        {"Conclusion",
         "The result in one sentence: the test used, whether it finds a significant difference "
         "at the 5% level, with t, its degrees of freedom and P, and which mean is higher and by "
         "how much, with the 95% confidence interval of the difference; then whether the "
         "Mann-Whitney test agrees (also significant, or also not), with its P. The conclusion "
         "never picks a test because Shapiro-Wilk's P is small: choosing the test by a "
         "preliminary test of normality is the same two-stage problem as choosing it by the "
         "variance ratio (see below), and the two steps together do not keep the error rate "
         "either test claims. Decide which test suits the data before looking at them (see \"When "
         "to prefer the rank test\"), and report that one; the agreement tells whether the choice "
         "matters."},
        {"Design, Alternative and Confidence",
         "The row of choices above the details says how the two groups are tested; Copy and "
         "Save... give what is shown. The stored result, the results file and the t-test window "
         "keep the independent two-sided test.\n"
         "Design: Independent groups compares two separate sets of subjects. Paired tests the "
         "differences first - second of values paired by position: the first value of one group "
         "with the first of the other, and so on. A design is paired when each value of one group "
         "belongs with one value of the other: the same subject measured twice (before and "
         "after, two treatments in turn), the two sides or halves of one subject, or matched "
         "pairs such as twins or litter mates. Pairing removes the differences between subjects, "
         "so a paired test finds far smaller effects, but it is wrong for unrelated groups, and "
         "the values must be stored in the same order in both. One sample tests each group "
         "against the Test value (a reference, a target, 0 for changes already computed).\n"
         "Alternative: Two-sided asks whether the first differs from the second (or from the "
         "test value) either way; First greater and First less ask only one way, give a P that "
         "is half the two-sided one when the effect lies that way, and an interval open at one "
         "end (\"95% CI 0.31 to Inf\"). A one-sided test must be chosen before the data are "
         "seen, from the question the study was built to answer: choosing the side after seeing "
         "which way the means lie halves every P and doubles the rate of false findings, and an "
         "effect the other way, however large, can then never count as significant.\n"
         "Confidence: 90%, 95% or 99% for every interval shown. The tests stay at the 5% level."},
        {"Paired t",
         "The paired t-test: t = the mean of the differences first - second divided by its "
         "standard error, on n - 1 degrees of freedom for n pairs, with its exact P. It assumes "
         "that the differences, not the values themselves, come from a normal distribution."},
        {"Mean of the differences (first - second)",
         "The average of the differences within pairs, first group's value minus the second's, "
         "its standard error (the SD of the differences / square root of n) and its confidence "
         "interval, which leaves out 0 exactly when the paired test is significant at 100 minus "
         "the confidence level (two-sided, or one-sided as chosen)."},
        {"One-sample t (for each group)",
         "With One sample, for each group: t = (mean - test value) / SEM on n - 1 degrees of "
         "freedom, with its exact P, and a block of the lines below for that group."},
        {"Mean - test value",
         "The group's mean minus the test value, its standard error (the SEM) and its "
         "confidence interval."},
        {"Cohen's d_z and Cohen's d",
         "The standardized effect: the mean of the differences divided by their SD (d_z, paired) "
         "or the mean minus the test value divided by the group's SD (d, one sample), with its "
         "confidence interval from the noncentral t distribution. d_z is not on the scale of "
         "Hedges' g between independent groups: it grows as the pairs agree more closely."},
        {"Normality of the differences (Shapiro-Wilk)",
         "Shapiro-Wilk's W and P for the differences of the pairs (for the values of each group "
         "with One sample), read as for the groups above: a P below 0.05 puts the t-test's "
         "assumption in doubt, a larger P does not prove it."},
        {"Wilcoxon signed-rank V",
         "The signed-rank test, which ranks the differences (or the values' distances from the "
         "test value) by size, leaves out those that are exactly 0, and adds the ranks of the "
         "positive ones: V runs from 0 to n (n + 1) / 2. P is exact for fewer than 50 "
         "differences with no zero and no tie in size; otherwise it comes from the normal "
         "approximation, corrected for ties and continuity. It assumes only that the differences "
         "are symmetric about their centre."},
        {"Hodges-Lehmann median of the differences",
         "The median of all averages of two differences (each with itself too, the Walsh "
         "averages): the signed-rank test's estimate of the centre of the differences (of the "
         "values, with One sample), with its confidence interval. Too few or too tied values "
         "give a lower level, named on the line, or no interval."},
        {"Sample size for 80% power at d_z",
         "How many pairs (values, with One sample, at d) a new study would need for the "
         "two-sided paired (one-sample) t-test at the 5% level to detect an effect as large as "
         "the one found, with 80% power (and, in brackets, 90%)."},
        {"The conclusion under each design",
         "Under Independent groups, two groups of the same size might be the halves of pairs; "
         "the conclusion then adds \"If the values are paired, choose Design: Paired.\" With "
         "Paired and One sample the conclusion gives the test, whether it is significant at the "
         "5% level in the direction chosen, t, its degrees of freedom and P, and the interval; "
         "where the test cannot be run (fewer than 2 pairs, differences that do not vary) the "
         "lines say so and the conclusion is left out. The Bayes factor (r = 0.7071) is always "
         "that of the two-sided question."},
        {"When to prefer the rank test",
         "Report the Mann-Whitney test and the Hodges-Lehmann shift rather than the t-test when "
         "Shapiro-Wilk's P is below 0.05 in a small group (fewer than about 30 values, where the "
         "t-test leans on normality the most); when there are clear outliers, as one extreme "
         "value can dominate a mean and an SD; or when the values are ordinal (scores, ratings, "
         "ranks), where the distance between two values has no fixed meaning. Make the choice "
         "before looking at which test gives the smaller P."},
        {"Why Welch's test is shown too",
         "The result chooses between Student's and Welch's test by the variance ratio. Choosing "
         "the test by a preliminary test of the variances is weaker than reporting Welch's test "
         "outright: in small groups the pre-test often misses unequal variances, so Student's "
         "test runs where it should not, and the two steps together do not keep the error rate "
         "they claim (Ruxton 2006; Delacre, Lakens and Leys 2017). Welch's test loses very "
         "little when the variances are equal, so its line is the one to report unless there is "
         "good reason, outside the data, to expect equal variances."},
        {"The results sentence (Copy Sentence)",
         "Copy Sentence puts the result on the clipboard as a journal prints it (APA style), as "
         "plain text and, for word processors, with the statistics' letters in italics: "
         "\"casein (M = 323.58, SD = 64.43, n = 12) and horsebean (M = 160.20, SD = 38.63, n = 10) "
         "differed, t(20) = 7.02, p < .001, g = 2.89, 95% CI [1.67, 4.08].\" It names the test "
         "used (\"Welch's t\" when the variance ratio chose Welch's test) with its degrees of "
         "freedom, and Hedges' g with its interval; \"did not differ significantly\" when P is "
         "above 0.05. Rounding: P to three decimals without the leading zero (p = .079), \"p < "
         ".001\" below that, and a fourth decimal where three would read as .050 or .010; every "
         "other number to two decimals, or three significant digits where two decimals would "
         "show only zeros (0.00412); from a million up and below 0.0001 as a power of ten (1.23 "
         "x 10^8); whole degrees of freedom without decimals; minus signs as true minus signs. "
         "The sentence follows the Design chosen. Paired: the two groups, then the paired t-test "
         "of the differences with Cohen's d_z: \"Group 1 (M = 0.75, SD = 1.79, n = 10) and Group 2 "
         "(M = 2.33, SD = 2.00, n = 10) differed, t(9) = -4.06, p = .003, d_z = -1.28, 95% CI "
         "[-2.12, -0.41].\" One sample: a sentence for each group against the test value, with "
         "Cohen's d: \"Group 1 (M = 0.75, SD = 1.79, n = 10) did not differ significantly from 0, "
         "t(9) = 1.33, p = .218, d = 0.42, 95% CI [-0.24, 1.06].\" The interval carries the "
         "confidence chosen (90% CI); with a one-sided alternative the P is written \"one-sided p "
         "= .001\" and the interval is open at one end ([-inf, -0.70]). Where the design cannot "
         "be shown the sentence gives the reason instead. Compare groups has its own Copy "
         "Sentence, for the test its conclusion names: \"Welch's F(2, 17.13) = 5.18, p = .017, "
         "eta squared = 0.26, 95% CI [0.00990, 0.46]\"."},
        {"The figure for a journal",
         "Beside the chart, Figure sets how it is saved and copied. Y axis label draws a text "
         "(with its units, such as Weight (g)) along the y axis. Size: Screen saves the chart at "
         "the size it has on the A4 page (189.7 mm wide); Single column (85 mm), 1.5 columns "
         "(114 mm) and Double column (174 mm) save the SVG and the PDF that wide (and four "
         "fifths as high), and the PNG that many pixels at its 300 or 600 dots per inch, with "
         "all text at 8 pt and no line thinner than 0.5 pt at that size; the chart on screen "
         "then shows the figure as it will be saved, scaled to fit. Under each group's "
         "name stands its n; negative numbers have true minus signs. Colour uses blue and "
         "yellow (Paul Tol's high-contrast scheme), told apart by readers with any common "
         "colour-vision deficiency and far apart "
         "in lightness, so that they stay distinct when printed in grey (red follows for a "
         "third group of several); Greyscale uses greys. Show: Groups and difference adds an "
         "estimation plot: the difference of means "
         "as a point with its 95% confidence interval, on a second axis at the right whose zero "
         "is level with the first group's mean (a dashed line joins them) and whose ticks have "
         "the same spacing as the first axis. It is drawn from the first group, the second "
         "group's mean minus the first's (named under it), so the point stands level with the "
         "second group's mean and the difference is read in the units of the values, beside "
         "the data it comes from; its sign is the opposite of the difference in the details. "
         "The paired and one-sample charts take the same Y axis, Title, Y axis label, Size and "
         "Colour; for Paired, Show: Groups and difference adds the mean difference with its "
         "interval on an axis of its own. Error bars and Mark belong to the chart of "
         "independent groups, and Show means nothing for one sample: those are disabled, their "
         "tooltips saying why."},
        {"Further reading",
         "Cohen, J. (1988). Statistical Power Analysis for the Behavioral Sciences, 2nd edition. "
         "Hillsdale, NJ: Lawrence Erlbaum.\n"
         "Delacre, M., Lakens, D. and Leys, C. (2017). Why psychologists should by default use "
         "Welch's t-test instead of Student's t-test. International Review of Social Psychology "
         "30(1), 92-101.\n"
         "Jeffreys, H. (1961). Theory of Probability, 3rd edition. Oxford: Clarendon Press.\n"
         "Rouder, J. N., Speckman, P. L., Sun, D., Morey, R. D. and Iverson, G. (2009). Bayesian "
         "t tests for accepting and rejecting the null hypothesis. Psychonomic Bulletin & Review "
         "16(2), 225-237.\n"
         "Ruxton, G. D. (2006). The unequal variance t-test is an underused alternative to "
         "Student's t-test and the Mann-Whitney U test. Behavioral Ecology 17(4), 688-690."},
    };
}

// Builds the shared explained window with its own title, accessible name and sections, the same
// way DetailsHelpWindow does. sections() is static, so it is safe to call before the base exists.
ComparingGroupsHelpWindow::ComparingGroupsHelpWindow()
    : ExplainedWindow("Comparing Groups Explained", "Comparing groups explained", sections())
{
}

// None of these paragraphs contains '\n', so each section is shown as a bold heading over a single
// wrapped paragraph. Headings follow the wording of the lines in the comparison of groups, in the
// order they appear there.
QList<std::pair<QString, QString>> ComparingGroupsHelpWindow::sections()
{
    // Returned as an initializer list of heading and paragraph pairs, converted to
    // std::pair<QString, QString>. The order here is the display order, and the base constructor
    // escapes every string before it is shown.
    return {
        {"Comparing groups",
         "Options > Compare Groups... compares the checked stored groups at once. With three or "
         "more groups, many t-tests between pairs find a difference by chance far more often "
         "than 5 % of the time: the analysis of variance asks one question of all the groups, "
         "and the pairwise comparisons below it keep the chance of any false difference at 5 % "
         "for the whole family of pairs. Every P is two-sided."},
        {"Groups", "How many groups are compared (k) and how many values they hold in all (N)."},
        {"One-way ANOVA",
         "Fisher's analysis of variance: F is the spread of the group means against the spread "
         "within the groups, on k - 1 and N - k d.f. It assumes normal values with the same "
         "variance in every group."},
        {"Effect size eta squared",
         "The share of all variation that lies between the groups, with its 95 % interval from "
         "the noncentral F distribution. Omega squared is the same share less its bias in small "
         "samples (shown as 0 when the estimate falls below 0)."},
        {"Welch's ANOVA",
         "The analysis of variance without the assumption of equal variances, with its own "
         "d.f. Prefer it, and Games-Howell, unless the variances are known to be equal: it loses "
         "little when they are, and holds its 5 % when they are not."},
        {"Equal variances (Brown-Forsythe)",
         "An analysis of variance of the distances from each group's median. A small P says the "
         "spreads differ."},
        {"Normality (Shapiro-Wilk)",
         "W and P in each group of 3 or more values that are not all equal. A P below 0.05 says "
         "the values look unlike a normal sample; in small groups the test misses a lot."},
        {"Kruskal-Wallis",
         "The rank test of all groups, which assumes no normal distribution. H is referred to "
         "the chi-squared distribution on k - 1 d.f., corrected for ties, as R's kruskal.test "
         "does. Prefer it, and Dunn, with clear outliers, skewed values or scores and ratings."},
        {"Bayes factor BF10",
         "How many times likelier the data are with differences among the means than without "
         "(JZS prior on the effects, r = 0.5, as BayesFactor's anovaBF). Above 3 moderate, above "
         "10 strong evidence for differences; below 1/3 and 1/10 the same for none."},
        {"Tukey HSD",
         "Every pair's difference of means (first minus second) with its 95 % simultaneous "
         "interval and the P adjusted for all pairs, from the studentized range distribution, "
         "with the pooled variance."},
        {"Games-Howell",
         "The same with each pair's own variances and d.f. (as Welch's t-test): the pairwise "
         "test to prefer by default."},
        {"Dunn", "The pairs compared by their mean ranks, z and its P adjusted by Holm's method."},
        {"Conclusion",
         "Welch's ANOVA, whether the groups differ at the 5 % level, and the pairs Games-Howell "
         "finds different; then whether Kruskal-Wallis agrees, with its P. Where a group has no "
         "spread Welch's ANOVA does not exist, and the one-way ANOVA with Tukey is named "
         "instead; where no analysis of variance exists, Kruskal-Wallis with Dunn. The "
         "conclusion never picks a test because Shapiro-Wilk's P is small: choosing by a "
         "preliminary test does not keep the error rate either test claims. Decide before "
         "looking at the values whether the rank tests suit them better, and report those; the "
         "agreement tells whether the choice matters. The chart's letters come from the "
         "pairwise test named: groups sharing a letter do not differ at the 5 % level. The "
         "chart takes the details' Error bars, Y axis, Title, Y axis label, Size and Colour; "
         "Copy Chart and Save... follow them."},
    };
}
