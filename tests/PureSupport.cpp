#include "tests/PureSupport.h"

#include "stats/Module1.h"

#include <QTest>
#include <QtGlobal>

#include <cmath>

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

// Puts a group into the store as typing and storing it would.
void storeGroup(Module1& m, const QList<double>& values)
{
    QVERIFY(m.addValues(values.constData(), values.size()));
    QVERIFY(m.storeGroup());
}

void storeResult(Module1& m, double g1, double g2, double t, double level, double df)
{
    QVERIFY(m.storeTestResult(std::int64_t(g1), std::int64_t(g2), t, level, df));
}
