// SPDX-License-Identifier: GPL-3.0-or-later
// What the suites of the File menu share: files in a folder of their own, an import through the
// menu, and the store read as a user reads it.
#pragma once

#include "tests/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

using Groups = QList<QList<double>>;

// The stored groups' values, in group order.
Groups storedGroups();
// The stored groups as "name: values", as a user reads them.
QStringList namedGroups();
// Every invariant of the store that an import must keep.
bool storeConsistent();
// A file's bytes; empty when it cannot be read.
QByteArray readAll(const QString& path);

// The worked example's results file, as Save as Text writes it.
extern const char* const kWorkedExample;

class FileSuite : public ProgramSuite {
public:
    FileSuite()
        : ProgramSuite(true)
    {
    }

protected:
    // A new file in the suite's folder holding bytes; empty when it could not be written.
    QString writeFile(const QByteArray& bytes);
    // Imports bytes through the File menu, as a file the user chose.
    void importBytes(const QByteArray& bytes);

    QTemporaryDir m_dir;
    int m_files = 0;
};
