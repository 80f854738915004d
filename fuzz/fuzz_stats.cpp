// Any two groups typed as mean, SD and n (and, for the chart, any values): the t-test, the test
// details and the chart painted on an image never throw, never print a Qt warning, and the
// significance in the t-test text is the class of the exact P of the test that was used.
//
// Input: mean 1, mean 2, SD 1, SD 2 as doubles, n 1 and n 2 as 64-bit integers (48 bytes,
// missing bytes are zero), one byte choosing the error bar and the y axis, then doubles that are
// dealt to the two groups' values, at most 100 each.
#include "chart/DetailsChart.h"
#include "stats/TTest.h"
#include "stats/TestDetails.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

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

// The level a P value earns: 0.001, 0.01, 0.05, or 0 for not significant (NaN included).
double classOf(double p)
{
    for (const double level : {0.001, 0.01, 0.05})
        if (p <= level) return level;
    return 0;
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

void run(const unsigned char* data, std::size_t size)
{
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

    const TestDetails details = testDetails(mean1, mean2, sd1, sd2, n1, n2);
    if (detailsText(details, 0, 0).empty()) fail("empty details text");
    // Where no test is possible (a group of fewer than 2 values, both SDs 0) there is no P, and
    // no significance may be claimed.
    const double p = details.decision.undefined ? NAN
                     : details.decision.pooled  ? details.student.p
                                                : details.welch.p;
    // The level comes from critical values of t, the P from the distribution function: right at
    // a class boundary the last bits may fall either way.
    if (shown != classOf(p) && shown != classOf(p * (1 + 1e-9)) &&
        shown != classOf(p * (1 - 1e-9))) {
        char what[200];
        std::snprintf(what, sizeof what, "level %g in the text, exact P %.17g of the %s test",
                      shown, p, details.decision.pooled ? "pooled" : "Welch");
        fail(what);
    }

    const GroupSummary* summaries[2] = {&details.group1, &details.group2};
    std::vector<ChartGroup> groups;
    for (int g = 0; g < 2; ++g) {
        const GroupSummary& s = *summaries[g];
        const int bar = choice % 3;
        groups.push_back({QStringLiteral("Group %1").arg(g + 1), values[g], s.mean,
                          bar == 0   ? s.sd
                          : bar == 1 ? s.sem
                                     : meanCIHalfWidth(s)});
    }
    QImage image(420, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    paintChart(painter, QRectF(0, 0, 420, 300), groups, "SD", choice & 4, paperPalette());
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
