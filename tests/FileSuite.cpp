// SPDX-License-Identifier: GPL-3.0-or-later
// What the suites of the File menu share: files in a folder of their own, an import through the
// menu, and the store read as a user reads it.
#include "tests/FileSuite.h"

#include "app/App.h"
#include "app/Menu.h"
#include "stats/Module1.h"
#include "tests/FakePlatform.h"

#include <QAction>
#include <QFile>

// Group g's count is in gStoredData[g][0] and its values in elements 1 to count: the group 1, 5,
// 5, 5 has 4 there. Only groups numbered below gGroupNumber are read, so the group being typed is
// left out.
Groups storedGroups()
{
    Groups groups;
    for (std::int64_t g = 1; g < storeData().gGroupNumber; ++g) {
        QList<double> values;
        for (std::int64_t i = 1; i <= std::int64_t(storeData().gStoredData[g][0]); ++i)
            values << storeData().gStoredData[g][i];
        groups << values;
    }
    return groups;
}

// The stored groups as "name: values", as a user reads them.
QStringList namedGroups()
{
    QStringList groups;
    const Groups values = storedGroups();
    // The values list counts from 0 while groups are numbered from 1, hence g - 1.
    for (std::int64_t g = 1; g < storeData().gGroupNumber; ++g) {
        QStringList texts;
        for (const double v : values[int(g - 1)])
            texts << QString::number(v, 'g', 15);
        groups << QString::fromStdString(storeData().groupName(g)) + ": " + texts.join(' ');
    }
    return groups;
}

// Every invariant of the store that an import must keep.
bool storeConsistent()
{
    // gGroupNumber may reach kMaxGroups + 1, the number after the last group once every group is
    // stored.
    if (storeData().gCount < 0 || storeData().gCount > Module1::kMaxValues ||
        storeData().gGroupNumber < 1 || storeData().gGroupNumber > Module1::kMaxGroups + 1)
        return false;
    // Every slot past the gCount values typed must be zero.
    for (std::int64_t i = storeData().gCount + 1; i <= Module1::kMaxValues; ++i)
        if (storeData().gData[i] != 0) return false;
    // Each stored group's count must agree with its entry in the NRow row of gTheData and fit
    // within kMaxValues.
    for (std::int64_t g = 1; g < storeData().gGroupNumber; ++g)
        if (storeData().gStoredData[g][0] != storeData().gTheData[Module1::NRow][g] ||
            storeData().gStoredData[g][0] > Module1::kMaxValues)
            return false;
    // Element 0 of gData holds no value and must stay zero.
    return storeData().gData[0] == 0;
}

// Its two groups are the ones typeWorkedGroups types: 1, 5, 5, 5 and 4, 8, 8, 8.
const char* const kWorkedExample = "Group number 1\n"
                                   "Data values\n"
                                   "1, 5, 5, 5\n"
                                   "Mean\t\tSD\t\tSEM\t\tn\n"
                                   "4         \t2         \t1        \t\t4\n"
                                   "\n"
                                   "Group number 2\n"
                                   "Data values\n"
                                   "4, 8, 8, 8\n"
                                   "Mean\t\tSD\t\tSEM\t\tn\n"
                                   "7         \t2         \t1        \t\t4\n"
                                   "\n"
                                   "Results of t-tests\n"
                                   "Group 1\tGroup 2\tt\td.f.\tP-value\n"
                                   "1\t2\t2.121\t6\tNot significant\n";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString FileSuite::writeFile(const QByteArray& bytes)
{
    // The counter is raised first, so names start at file1.txt and never repeat within one suite
    // object.
    const QString path = m_dir.filePath(QStringLiteral("file%1.txt").arg(++m_files));
    QFile f(path);
    // A write that fails or is short gives an empty path instead of a partly written file's path.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return path;
}

void FileSuite::importBytes(const QByteArray& bytes)
{
    // The path is queued before the command runs, since the import's open dialog takes it from
    // this queue; a failed write queues an empty path. The menu's enabled state is brought up to
    // date before the action fires.
    m_platform->openAnswers.enqueue(writeFile(bytes));
    m_app->menu().enableMenuItems();
    m_app->menu().FileImport()->trigger();
}
