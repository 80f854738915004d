// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the suites share, windows or not: Qt Core and the store only.

// Path of a file under tests/.
QString testData(const QString& relative);

// The fields of one CSV line; fields may be quoted.
QStringList csvFields(const QString& line);
// The rows of a reference file under tests/reference/ in the section whose header line starts
// with the given text; sections are separated by empty lines, headers start with "label,".
QList<QStringList> csvRows(const QString& name, const QString& header);
// A reference field as a number: "nan" and "inf" too.
double referenceValue(const QString& field);

// actual within rel of expected; both NaN, the same infinity, or both below 1e-300 count too.
bool near(const char* what, double actual, double expected, double rel);

struct Module1;

// Puts a group into the data as storing it would.
void storeGroup(Module1& m, const QList<double>& values);
// Puts a t-test result into the data as the t-test window would.
void storeResult(Module1& m, double g1, double g2, double t, double level, double df);
