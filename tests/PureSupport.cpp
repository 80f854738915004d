// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/PureSupport.h"

#include "stats/Module1.h"

#include <QFile>
#include <QTest>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <utility>

QString testData(const QString& relative)
{
    // VARIMOX_TEST_DATA is a string literal from the build, joined with "/" at compile time.
    return QStringLiteral(VARIMOX_TEST_DATA "/") + relative;
}

QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    // A quote only toggles this flag and is dropped, so a doubled quote yields no quote: a,"b,c",d
    // gives a, b,c and d.
    bool quoted = false;
    for (const QChar c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.append(std::exchange(field, QString()));
        else
            field += c;
    }
    // The last field is appended after the loop, so a line always yields at least one field; an
    // empty line yields one empty field.
    fields.append(field);
    return fields;
}

QList<QStringList> csvRows(const QString& name, const QString& header)
{
    QFile csv(testData("reference/" + name));
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QList<QStringList> rows;
    // An empty line ends a section; a "label," line starts one, which is read only when it starts
    // with header. The header line itself is never returned, and a missing file gives no rows.
    bool inSection = false;
    while (!csv.atEnd()) {
        const QString line = QString::fromUtf8(csv.readLine()).trimmed();
        if (line.isEmpty()) {
            inSection = false;
        } else if (line.startsWith("label,")) {
            inSection = line.startsWith(header);
        } else if (inSection) {
            rows.append(csvFields(line));
        }
    }
    return rows;
}

double referenceValue(const QString& field)
{
    if (field == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (field == "inf") return std::numeric_limits<double>::infinity();
    return field.toDouble();
}

bool near(const char* what, double actual, double expected, double rel)
{
    // With expected 2.0 and rel 1e-3, anything from 1.998 to 2.002 passes; with expected 0 only
    // the last clause can pass.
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
    // QVERIFY returns from this function on failure, so no group is stored after values were
    // refused.
    QVERIFY(m.addValues(values.constData(), values.size()));
    QVERIFY(m.storeGroup());
}

void storeResult(Module1& m, double g1, double g2, double t, double level, double df)
{
    QVERIFY(m.storeTestResult(std::int64_t(g1), std::int64_t(g2), t, level, df));
}
