#include "stats/TTest.h"

#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include "stats/Distributions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double square(double x)
{
    return std::pow(x, 2);
}

} // namespace

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}

double fLimit(double numeratorDf, double denominatorDf)
{
    if (!(numeratorDf >= 1) || !(denominatorDf >= 1)) return kNaN;
    const quiet::FisherF f(numeratorDf, denominatorDf);
    return boost::math::quantile(boost::math::complement(f, 0.025));
}

double tCritical(double df, double twoSidedLevel)
{
    if (!(df > 0)) return kNaN;
    const quiet::StudentsT t(df);
    return boost::math::quantile(boost::math::complement(t, twoSidedLevel / 2));
}

double roundTo2Decimals(double x)
{
    // Rounded from the exact binary value, not from x * 100.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
    return parseNumber(std::string_view(buffer, static_cast<std::size_t>(end.ptr - buffer))).value;
}

TTestOutcome tTest(double mean1, double mean2, double sd1, double sd2, std::int64_t n1,
                   std::int64_t n2)
{
    TTestOutcome r;
    const double dn1 = static_cast<double>(n1);
    const double dn2 = static_cast<double>(n2);
    const double df1 = static_cast<double>(saturatingAdd(n1, -1));
    const double df2 = static_cast<double>(saturatingAdd(n2, -1));

    // 1. Variance ratio, larger variance on top (group 1 when equal or undefined).
    const double ratio = square(sd1 / sd2);
    if (1 > ratio) {
        r.F = 1 / ratio;
        r.numeratorDf = df2;
        r.denominatorDf = df1;
    } else {
        r.F = ratio;
        r.numeratorDf = df1;
        r.denominatorDf = df2;
    }
    // 2. and 4. Within the exact two-sided 5 % limit the variances may be pooled.
    r.limit = fLimit(r.numeratorDf, r.denominatorDf);
    r.pooled = r.limit > r.F;

    const std::int64_t pooledDf = saturatingAdd(saturatingAdd(n1, -1), saturatingAdd(n2, -1));
    const double difference = std::fabs(mean1 - mean2);
    std::string dfText;
    if (r.pooled) {
        r.df = static_cast<double>(pooledDf);
        r.t = std::sqrt(square(difference) / (1 / dn1 + 1 / dn2) /
                        (df1 * square(sd1) + df2 * square(sd2)) * r.df);
        dfText = NumberText::integer(pooledDf);
    } else {
        const double v1 = square(sd1 / std::sqrt(dn1));
        const double v2 = square(sd2 / std::sqrt(dn2));
        r.t = difference / std::sqrt(v1 + v2);
        const double welch = square(v1 + v2) / (square(v1) / df1 + square(v2) / df2);
        r.df = (std::isfinite(welch) && welch > 0) ? roundTo2Decimals(welch)
                                                   : static_cast<double>(pooledDf);
        dfText = NumberText::plain(r.df);
    }

    // 5. Significance from the exact two-sided critical values, strictest first.
    for (const double level : {0.001, 0.01, 0.05}) {
        if (r.t > tCritical(r.df, level)) {
            r.level = level;
            break;
        }
    }

    r.text = std::string(r.pooled ? "Student's t-test:"
                                  : "Variance ratio exceeded limit- approximate t-test:") +
             "\r\r  t = " + NumberText::pattern(r.t) + "\r  Significance: " +
             (r.level > 0 ? "P<= " + NumberText::plain(r.level) : std::string("Not significant")) +
             "\r  Degrees of freedom: " + dfText;
    return r;
}
