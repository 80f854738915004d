#include "tests/PureSupport.h"

#include "stats/GroupStatistics.h"
#include "stats/Module1.h"

#include <QtGlobal>

#include <cmath>

using namespace Module1;

QString testData(const QString& relative)
{
    return QStringLiteral(VARIMOX_TEST_DATA "/") + relative;
}

bool near(const char* what, double actual, double expected, double rel)
{
    const bool ok = (std::isnan(actual) && std::isnan(expected)) ||
                    (std::isinf(expected) && actual == expected) ||
                    std::fabs(actual - expected) <= rel * std::fabs(expected) ||
                    (std::fabs(expected) < 1e-300 && std::fabs(actual) < 1e-300);
    if (!ok) qWarning("%s: %.17g, expected %.17g", what, actual, expected);
    return ok;
}

void storeGroup(const QList<double>& values)
{
    const std::int64_t g = gGroupNumber;
    const GroupStatistics s = groupStatistics(values.constData(), values.size());
    gStoredData[g][0] = double(values.size());
    for (int i = 0; i < values.size(); ++i)
        gStoredData[g][i + 1] = values[i];
    gTheData[0][g] = values.isEmpty() ? 0 : s.mean;
    gTheData[1][g] = values.isEmpty() ? 0 : s.sem;
    gTheData[2][g] = values.isEmpty() ? 0 : s.sd;
    gTheData[3][g] = double(values.size());
    ++gGroupNumber;
}

void storeResult(double g1, double g2, double t, double level, double df)
{
    ++gTestCount;
    gTTests[0][gTestCount] = g1;
    gTTests[1][gTestCount] = g2;
    gTTests[2][gTestCount] = t;
    gTTests[3][gTestCount] = level;
    gTTests[4][gTestCount] = df;
}
