// SPDX-License-Identifier: GPL-3.0-or-later
// Any two groups typed as mean, SD and n (and, for the chart, any values): the t-test, the test
// details and the chart painted on an image never throw, never print a Qt warning, and the
// significance in the t-test text is the one that |t| earns against the critical values of
// Student's t at the test's d.f., taken from Boost's quantile on their own. The
// details from the groups' values, the Bayes factor and the sample-size planner never throw
// either, and give numbers in range wherever they are defined.
//
// Input: mean 1, mean 2, SD 1, SD 2 as doubles, n 1 and n 2 as 64-bit integers (48 bytes,
// missing bytes are zero), one byte choosing the error bar and the y axis, then doubles that are
// dealt to the two groups' values, at most 100 each. The planner takes mean 1 as the effect
// size, SD 1 as the level, SD 2 as the power and n 1 as the group size; the Bayes factor takes
// mean 1 as t. The choice byte's upper bits also choose the alternative and the confidence of
// the details, and mean 2 is the test value of the one-sample design: the paired and one-sample
// details and charts, from the summaries and from the values, never throw either, and give a
// probability for every P and a number for every bound that exists.
//
// Every input gets the t-test with the level's oracle. The rest is shared out by a hash of the
// input's bytes, so that the statistics meet several times the inputs in the same time and a
// crash still comes back with its input: one part of five for each input (the summaries' details,
// Bayes factor, planner and table; the details from the values; those in the choices with a
// design; the summaries in the choices with a design; a design of equal groups), the paired or the
// one-sample design, and the charts painted for one input in 64.
#include "chart/DesignChart.h"
#include "chart/DetailsChart.h"
#include "stats/BayesFactor.h"
#include "stats/DesignDetails.h"
#include "stats/GroupStatistics.h"
#include "stats/SampleSize.h"
#include "stats/TTest.h"
#include "stats/TestDetails.h"

#include <boost/math/distributions/students_t.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

template <class T> T take(const unsigned char*& data, std::size_t& size)
{
    T value{};
    const std::size_t n = std::min(sizeof value, size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_stats: %s\n", what.c_str());
    std::abort();
}

void noWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (text.startsWith("This plugin does not support")) return;
    fail("Qt warning: " + text.toStdString());
}

// The two-sided critical value of Student's t at df for a level, NaN where Boost cannot give it.
double oracleCritical(double df, double level)
{
    using namespace boost::math::policies;
    using Quiet = policy<domain_error<errno_on_error>, overflow_error<errno_on_error>,
                         evaluation_error<errno_on_error>, pole_error<errno_on_error>>;
    if (!(df > 0) || !std::isfinite(df)) return NAN;
    try {
        const boost::math::students_t_distribution<double, Quiet> t(df);
        return boost::math::quantile(boost::math::complement(t, level / 2));
    } catch (...) {
        return NAN;
    }
}

double levelInText(const std::string& text)
{
    if (text.find("Not significant") != std::string::npos) return 0;
    for (const double level : {0.001, 0.01, 0.05}) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "P<= %g\r", level);
        if (text.find(shown) != std::string::npos) return level;
    }
    fail("no significance in the t-test text: " + text);
}

bool probability(double p)
{
    return p >= 0 && p <= 1;
}

// The Bayes factor and the sample sizes of the details, which stand on Student's t and g.
void checkStandingOnT(const TestDetails& d)
{
    const bool undefined = d.decision.undefined;
    // An SD that is not a number leaves t without one; t overflows only to an infinite BF10.
    if ((undefined || std::isnan(d.student.t)) != std::isnan(d.logBayesFactor) ||
        std::isinf(d.logBayesFactor) != (!undefined && std::isinf(d.student.t)))
        fail("the Bayes factor is not a number exactly where t is undefined");
    const bool plan = !undefined && std::isfinite(d.hedgesG) && d.hedgesG != 0;
    for (const SampleSizePlan& p : {d.for80, d.for90}) {
        if (plan != (p.kind != SampleSizePlan::Kind::NoAnswer)) fail("a sample size out of place");
        if (p.kind == SampleSizePlan::Kind::Found && (p.perGroup < 2 || p.perGroup > kMostPerGroup))
            fail("a sample size out of range");
    }
    if (d.for80.kind == SampleSizePlan::Kind::Found &&
        d.for90.kind == SampleSizePlan::Kind::Found && d.for90.perGroup < d.for80.perGroup)
        fail("more power from fewer values");
}

// The planner: an answer exactly where one is asked for, and the smallest n that reaches it.
void checkPlanner(double g, double alpha, double power, std::int64_t n)
{
    const bool asked =
        alpha > 0 && alpha < 1 && power > 0 && power < 1 && std::isfinite(g) && g != 0;
    const SampleSizePlan plan = sampleSizePerGroup(g, alpha, power);
    if (asked == (plan.kind == SampleSizePlan::Kind::NoAnswer))
        fail("planner: answer out of place");
    if (plan.kind == SampleSizePlan::Kind::Found) {
        if (plan.perGroup < 2 || plan.perGroup > kMostPerGroup) fail("planner: n out of range");
        if (!(powerPerGroup(g, alpha, plan.perGroup) >= power) ||
            (plan.perGroup > 2 && powerPerGroup(g, alpha, plan.perGroup - 1) >= power))
            fail("planner: not the smallest n that reaches the power");
    }
    const double p = powerPerGroup(g, alpha, n);
    const bool defined = alpha > 0 && alpha < 1 && n >= 2 && !std::isnan(g);
    if (defined != probability(p)) fail("power: a probability exactly where it is defined");
}

// The details from the groups' values, and each analysis in range.
void checkValues(const std::vector<double>& a, const std::vector<double>& b)
{
    const GroupStatistics s1 = groupStatistics(a.data(), std::int64_t(a.size()));
    const GroupStatistics s2 = groupStatistics(b.data(), std::int64_t(b.size()));
    const auto n1 = std::int64_t(a.size()), n2 = std::int64_t(b.size());
    const TestDetails d = testDetails(s1.mean, s2.mean, s1.sd, s2.sd, n1, n2, GroupValues{a, b});
    if (!d.fromValues) fail("details from values without the values' analyses");
    if (detailsText(d, 1, 2).find("needs raw values") != std::string::npos)
        fail("details from values say they need them");
    checkStandingOnT(d);
    const TestDetails::FromValues& v = *d.fromValues;
    for (const ShapiroWilk& w : {v.normality1, v.normality2})
        if (w.status == ShapiroWilk::Status::Done && !(probability(w.w) && probability(w.p)))
            fail("Shapiro-Wilk: W or P out of range");
    const BrownForsythe& f = v.equalVariances;
    if (!std::isnan(f.f) && !(f.f >= 0 && probability(f.p) && f.df2 == double(n1 + n2 - 2)))
        fail("Brown-Forsythe: F or P out of range");
    const RankSumTest& r = v.rankSum;
    auto finite = [](const std::vector<double>& x) {
        return std::all_of(x.begin(), x.end(), [](double y) { return std::isfinite(y); });
    };
    if (!finite(a) || !finite(b)) {
        if (!std::isnan(r.u)) fail("rank test on values that are not finite");
        return;
    }
    if (!(r.u >= 0 && r.u <= double(n1) * double(n2))) fail("Mann-Whitney: U out of range");
    if (!std::isnan(r.p) && !probability(r.p)) fail("Mann-Whitney: P out of range");
    // No interval where every value is the same (no P) or from one value in each group.
    const bool noInterval = std::isnan(r.p) || (n1 == 1 && n2 == 1);
    if (std::isnan(r.shift) ||
        (noInterval
             ? !std::isnan(r.shiftCI.low) || !std::isnan(r.shiftCI.high)
             : !(r.shiftCI.low <= r.shiftCI.high) || !(r.confidence > 0 && r.confidence <= 0.95)))
        fail("Hodges-Lehmann: shift or interval out of place");
    if (r.exact && (n1 >= 50 || n2 >= 50)) fail("Mann-Whitney: exact beyond 49 values");
}

// One block of the paired or one-sample details: numbers wherever a test exists.
void checkPart(const OneSampleDetails& d, const char* design)
{
    const std::string where = std::string(design) + ": ";
    if (d.tested() && std::isfinite(d.t)) {
        if (!probability(d.p)) fail(where + "t's P is not a probability");
        if (std::isnan(d.differenceCI.low) || std::isnan(d.differenceCI.high) ||
            d.differenceCI.low > d.differenceCI.high)
            fail(where + "the interval of the difference is out of place");
        if (std::isnan(d.logBayesFactor)) fail(where + "no Bayes factor where t is a number");
    }
    if (!d.tested() && !std::isnan(d.t)) fail(where + "t where there is no test");
    if (!d.fromValues) return;
    const SignedRankTest& r = d.fromValues->signedRank;
    if (std::isnan(r.v)) return;
    const double most = double(r.counted) * double(r.counted + 1) / 2;
    if (!(r.v >= 0 && r.v <= most)) fail(where + "signed-rank V out of range");
    if (r.counted > 0 && !probability(r.p)) fail(where + "signed-rank P is not a probability");
    if (r.exact && r.counted >= 50) fail(where + "signed-rank exact beyond 49 values");
    if (std::isnan(r.median)) fail(where + "no Hodges-Lehmann median of finite values");
    if (!std::isnan(r.medianCI.low) && !(r.medianCI.low <= r.medianCI.high))
        fail(where + "Hodges-Lehmann interval out of order");
}

// A design in the choices given, as text, table and chart.
void checkDesign(Design design, const TestDetails& groups, std::optional<GroupValues> values,
                 double testValue, const DetailsChoices& choices, QPainter* painter)
{
    const DesignDetails d = designDetails(design, groups, values, testValue, choices);
    const char* name = design == Design::Paired ? "paired" : "one sample";
    if (d.refusal.empty() == d.parts.empty()) fail(std::string(name) + ": parts out of place");
    for (const OneSampleDetails& part : d.parts)
        checkPart(part, name);
    if (designText(d, groups, 1, 2).empty()) fail("empty design text");
    if (designHtml(d, groups, 1, 2).find("</table>") == std::string::npos)
        fail("the design table is not closed");
    std::vector<double> first, second;
    if (values) {
        first.assign(values->group1.begin(), values->group1.end());
        second.assign(values->group2.begin(), values->group2.end());
    }
    const QRectF area(0, 0, 420, 300);
    if (!painter) return;
    if (design == Design::Paired && !d.parts.empty()) {
        const OneSampleDetails& p = d.parts.front();
        paintPairedChart(*painter, area,
                         {"Title", "Group 1", "Group 2", first, second, p.difference,
                          p.differenceCI.low, p.differenceCI.high, "95% CI"},
                         paperPalette());
    } else if (design == Design::OneSample) {
        paintOneSampleChart(*painter, area,
                            {"", "Group 1", "Group 2", first, second, groups.group1.mean,
                             groups.group2.mean, testValue},
                            paperPalette());
    }
}

// The FNV-1a hash of the input's bytes.
std::uint64_t inputHash(const unsigned char* data, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211u;
    return hash;
}

// The part of the checks an input gets besides the t-test.
enum class Part { Summaries, Values, ValuesInChoices, Choices, Pairs };

void run(const unsigned char* data, std::size_t size)
{
    const std::uint64_t hash = inputHash(data, size);
    const bool paint = hash % 64 == 0;
    const auto part = static_cast<Part>((hash >> 6) % 5);
    const Design design = (hash >> 8) % 2 ? Design::Paired : Design::OneSample;
    const double mean1 = take<double>(data, size);
    const double mean2 = take<double>(data, size);
    const double sd1 = take<double>(data, size);
    const double sd2 = take<double>(data, size);
    const auto n1 = take<std::int64_t>(data, size);
    const auto n2 = take<std::int64_t>(data, size);
    const auto choice = take<std::uint8_t>(data, size);
    std::vector<double> values[2];
    for (int k = 0; size > 0 && values[1].size() < 100; ++k)
        values[k % 2].push_back(take<double>(data, size));

    const TTestOutcome outcome = tTest(mean1, mean2, sd1, sd2, n1, n2);
    const double shown = levelInText(outcome.text);
    if (shown != outcome.level) fail("the text's level differs from the stored level");

    // The level against an oracle of its own: |t| beyond the critical value of each class, from
    // Boost's quantile of Student's t at the same d.f. (not the P function the program uses).
    // Where no test is possible (a group of fewer than 2 values, both SDs 0) no significance may
    // be claimed. Right at a critical value the last bits may fall either way.
    const TTestOutcome& used = outcome;
    // The exact P of the test used, which the chart's mark shows.
    const double p = used.undefined ? NAN : used.p;
    if (used.undefined) {
        if (shown != 0) fail("significance claimed where no test is possible");
    } else {
        const double t = std::fabs(used.t);
        double expected = 0;
        bool nearBoundary = false;
        bool known = true;
        for (const double level : {0.05, 0.01, 0.001}) {
            const double critical = oracleCritical(used.exactDf, level);
            if (std::isnan(critical)) {
                known = false;
                break;
            }
            if (std::isnan(t)) break;
            if (std::fabs(t - critical) <= 1e-9 * critical) nearBoundary = true;
            if (t > critical) expected = level;
        }
        if (known && !nearBoundary && shown != expected) {
            char what[200];
            std::snprintf(what, sizeof what,
                          "level %g in the text, %g by the critical values (|t| %.17g, d.f. %.17g)",
                          shown, expected, t, used.exactDf);
            fail(what);
        }
    }

    // The details of the summaries, which the chart also shows.
    std::optional<TestDetails> details;
    if (part == Part::Summaries || paint) {
        details = testDetails(mean1, mean2, sd1, sd2, n1, n2);
        if (detailsText(*details, 0, 0).empty()) fail("empty details text");
        checkStandingOnT(*details);
    }
    if (part == Part::Summaries) {
        checkPlanner(mean1, sd1, sd2, n1);
        const double logBF = jzsLogBayesFactor(mean1, n1, n2);
        if (std::isnan(logBF) !=
            (std::isnan(mean1) || n1 < 1 || n2 < 1 || double(n1) + double(n2) < 3))
            fail("the Bayes factor is NaN where it is defined, or a number where it is not");
        // The details as a table.
        if (detailsHtml(*details, 1, 2).find("</table>") == std::string::npos)
            fail("the details table is not closed");
    }
    if (part == Part::Values && values[0].size() > 0 && values[1].size() > 0)
        checkValues(values[0], values[1]);
    const DetailsChoices choices{static_cast<Alternative>((choice >> 5) % 3),
                                 std::array{0.9, 0.95, 0.99}[(choice >> 6) % 3]};

    QImage image;
    std::optional<QPainter> painting;
    if (paint) {
        const GroupSummary* summaries[2] = {&details->group1, &details->group2};
        std::vector<ChartGroup> groups;
        for (int g = 0; g < 2; ++g) {
            const GroupSummary& s = *summaries[g];
            const int bar = choice % 3;
            groups.push_back({QStringLiteral("Group %1").arg(g + 1), values[g], s.mean,
                              bar == 0   ? s.sd
                              : bar == 1 ? s.sem
                                         : meanCIHalfWidth(s)});
        }
        // The chart with its bracket marked by the P or asterisks.
        const ChartMarks marks{choice & 16 ? QStringLiteral("Title") : QString(),
                               QString::fromStdString(choice & 8      ? significanceStars(p)
                                                      : std::isnan(p) ? std::string()
                                                                      : pValueText(p))};
        image = QImage(420, 300, QImage::Format_RGB32);
        painting.emplace(&image);
        paintChart(*painting, QRectF(0, 0, 420, 300), groups, "SD", choice & 4, paperPalette(),
                   marks);
    }
    QPainter* painter = painting ? &*painting : nullptr;

    // The other designs and the independent one in the choices, from the summaries and the values.
    if (part == Part::Choices) {
        const TestDetails chosen =
            testDetails(mean1, mean2, sd1, sd2, n1, n2, std::nullopt, choices);
        if (detailsText(chosen, 0, 0).empty()) fail("empty details text in the choices");
        if (!chosen.decision.undefined && std::isfinite(chosen.student.t) &&
            !probability(chosen.student.p))
            fail("Student's P in the choices is not a probability");
        checkDesign(design, chosen, std::nullopt, mean2, choices, painter);
    }
    if (values[0].size() > 0 && values[1].size() > 0 && part == Part::ValuesInChoices) {
        const std::vector<double>& a = values[0];
        const std::vector<double>& b = values[1];
        const GroupStatistics s1 = groupStatistics(a.data(), std::int64_t(a.size()));
        const GroupStatistics s2 = groupStatistics(b.data(), std::int64_t(b.size()));
        const GroupValues both{a, b};
        const TestDetails fromValues =
            testDetails(s1.mean, s2.mean, s1.sd, s2.sd, std::int64_t(a.size()),
                        std::int64_t(b.size()), both, choices);
        checkDesign(design, fromValues, both, mean2, choices, painter);
    }
    if (values[0].size() > 0 && values[1].size() > 0 && part == Part::Pairs) {
        const std::vector<double>& a = values[0];
        const std::vector<double>& b = values[1];
        // Pairs of groups of the same size, however the values were dealt.
        const std::size_t n = std::min(a.size(), b.size());
        const std::vector<double> a2(a.begin(), a.begin() + std::ptrdiff_t(n));
        const std::vector<double> b2(b.begin(), b.begin() + std::ptrdiff_t(n));
        const GroupStatistics p1 = groupStatistics(a2.data(), std::int64_t(n));
        const GroupStatistics p2 = groupStatistics(b2.data(), std::int64_t(n));
        const GroupValues pairs{a2, b2};
        checkDesign(design,
                    testDetails(p1.mean, p2.mean, p1.sd, p2.sd, std::int64_t(n), std::int64_t(n),
                                pairs, choices),
                    pairs, mean2, choices, painter);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    // Painting text needs the fonts of a GUI application; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt gets its own copy of the arguments, so that it takes none of the fuzzer's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(noWarnings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    try {
        run(data, size);
    } catch (const std::exception& e) {
        fail(std::string("exception: ") + e.what());
    } catch (...) {
        fail("exception");
    }
    return 0;
}
