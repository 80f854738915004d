// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet files (.xlsx, .ods) through File > Import: the groups, names and values a sheet
// gives against those of the CSV file it was made from, the sheet the preview opens on and the
// sheet choice, what becomes a value, and the files refused with nothing stored. The fixtures are
// made by R and Gnumeric (tests/import/sheets/make-fixtures.sh).
#include "app/App.h"
#include "app/Menu.h"
#include "commands/ImportCommand.h"
#include "files/ImportPreview.h"
#include "stats/Module1.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"

#include <QAction>
#include <QTest>

#include <bit>
#include <cstdint>

namespace {

// The stored groups as "name: values", each value with the bits of its double.
QStringList exactGroups(std::int64_t from = 1)
{
    QStringList groups;
    for (std::int64_t g = from; g < storeData().gGroupNumber; ++g) {
        QStringList values;
        for (std::int64_t i = 1; i <= std::int64_t(storeData().gStoredData[g][0]); ++i) {
            const double v = storeData().gStoredData[g][i];
            values << QString::number(v, 'g', 17) + "/" +
                          QString::number(std::bit_cast<quint64>(v), 16);
        }
        groups << QString::fromStdString(storeData().groupName(g)) + ": " + values.join(' ');
    }
    return groups;
}

// The stored groups as a user reads them.
QStringList namedGroups()
{
    QStringList groups;
    for (std::int64_t g = 1; g < storeData().gGroupNumber; ++g) {
        QStringList values;
        for (std::int64_t i = 1; i <= std::int64_t(storeData().gStoredData[g][0]); ++i)
            values << QString::number(storeData().gStoredData[g][i], 'g', 15);
        groups << QString::fromStdString(storeData().groupName(g)) + ": " + values.join(' ');
    }
    return groups;
}

QString fixture(const QString& name)
{
    return testData("import/sheets/" + name);
}

// What the preview offers: the layout with its columns.
QString offered(const ImportPreview& preview)
{
    const ImportOptions& o = preview.options();
    if (o.layout == ImportOptions::Layout::LongTable)
        return QString("long table, values %1, groups %2")
            .arg(QString::fromStdString(preview.columnName(o.valueColumn)),
                 QString::fromStdString(preview.columnName(o.groupColumn)));
    QStringList names;
    for (const std::size_t j : o.columns)
        names << QString::fromStdString(preview.columnName(j));
    return "columns " + names.join(", ");
}

// Applies a choice as a user makes it in the preview: "long V G", "columns A B ...", "sheet N".
void choose(ImportPreview& preview, const QString& choice)
{
    const QStringList words = choice.split(' ', Qt::SkipEmptyParts);
    if (words.value(0) == "sheet") {
        preview.setSheet(words[1].toULongLong());
    } else if (words.value(0) == "long") {
        preview.setLayout(ImportOptions::Layout::LongTable);
        preview.setValueColumn(words[1].toULongLong());
        preview.setGroupColumn(words[2].toULongLong());
    } else if (words.value(0) == "columns") {
        std::vector<std::size_t> columns;
        for (const QString& word : words.mid(1))
            columns.push_back(word.toULongLong());
        preview.setLayout(ImportOptions::Layout::Columns);
        preview.setColumns(columns);
    }
}

} // namespace

class TestSheets : public ProgramSuite {
    Q_OBJECT
public:
    TestSheets()
        : ProgramSuite(true)
    {
    }

private slots:
    void sameAsCsv_data();
    void sameAsCsv();
    void sheets_data();
    void sheets();
    void refused_data();
    void refused();
    void refusedWhileTyping();
    void openFilterListsSpreadsheets();

private:
    // Imports the file through File > Import, the preview answered by choice.
    void import(const QString& path, const QString& choice, QString* offer = nullptr,
                QStringList* sheetNames = nullptr);
};

void TestSheets::import(const QString& path, const QString& choice, QString* offer,
                        QStringList* sheetNames)
{
    m_platform->previewAnswers.enqueue([=](ImportPreview& preview) {
        if (sheetNames) {
            sheetNames->clear();
            for (const ImportPreview::Sheet& sheet : preview.sheets())
                *sheetNames << QString::fromStdString(sheet.name);
            if (!preview.sheets().empty())
                *sheetNames << "shown: " + sheetNames->at(int(preview.sheet()));
        }
        for (const QString& step : choice.split(';', Qt::SkipEmptyParts))
            choose(preview, step.trimmed());
        if (offer) *offer = offered(preview);
        return true;
    });
    m_platform->openAnswers.enqueue(path);
    m_app->menu().enableMenuItems();
    m_app->menu().FileImport()->trigger();
}

// Each sheet made by Gnumeric from R's CSV file gives the CSV's groups, names and bits.
void TestSheets::sameAsCsv_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("groups");
    for (const char* type : {"xlsx", "ods"}) {
        QTest::addRow("sleep, long table, %s", type)
            << QString("sleep.%1").arg(type) << "long 0 1" << 2;
        QTest::addRow("PlantGrowth, long table, %s", type)
            << QString("plantgrowth.%1").arg(type) << "long 0 1" << 3;
        QTest::addRow("InsectSprays, long table, %s", type)
            << QString("insectsprays.%1").arg(type) << "long 0 1" << 6;
        QTest::addRow("chickwts wide, empty cells, %s", type)
            << QString("chickwts-wide.%1").arg(type) << "columns 0 1 2 3 4 5" << 6;
    }
}

void TestSheets::sameAsCsv()
{
    QFETCH(QString, table);
    QFETCH(QString, choice);
    QFETCH(int, groups);
    const QString csv = table.section('.', 0, 0) + ".csv";
    import(fixture(csv), choice);
    const QStringList fromCsv = exactGroups();
    QCOMPARE(fromCsv.size(), groups);
    const std::int64_t first = storeData().gGroupNumber;
    import(fixture(table), choice);
    QCOMPARE(m_platform->previews, 2);
    QCOMPARE(exactGroups(first), fromCsv);
    QCOMPARE(m_platform->takeMessages(), QStringList());
}

// Sheets, formulas, shared and inline strings, dates, booleans and errors: what the preview
// offers, what a choice stores and what the note says.
void TestSheets::sheets_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("sheets"); // the sheets offered, then the one shown
    QTest::addColumn<QString>("offer");      // after the choice
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("message");
    const QStringList doses{"Cover", "Doses", "Wide", "shown: Doses"};
    const QStringList byDose{"low: 1.5 2.5 3", "high: 0.1 4.25 4.17"};
    for (const char* type : {"xlsx", "ods"}) {
        const QString file = QString("doses.%1").arg(type);
        // Text labels beside numbers: a long table; the dates, booleans and notes are text.
        QTest::addRow("opens on the first sheet with cells, %s", type)
            << file << "" << doses << "long table, values response, groups dose" << byDose << "";
        // A formula's stored result is its value; its errors are skipped and counted.
        QTest::addRow("formulas and errors, %s", type)
            << file << "columns 1 5" << doses << "columns response, doubled"
            << QStringList{"response: 1.5 2.5 0.1 4.25 4.17 3", "doubled: 3 8.42 4 1.5"}
            << "2 cells that are not numbers were skipped, in rows 3-4.";
        // Dates and booleans are never values.
        QTest::addRow("a date and a boolean column, %s", type)
            << file << "columns 2 3 1" << doses << "columns measured, ok, response"
            << QStringList{"response: 1.5 2.5 0.1 4.25 4.17 3"}
            << "12 cells that are not numbers were skipped, in rows 2-7.";
        QTest::addRow("another sheet chosen, %s", type)
            << file << "sheet 2" << doses << "columns before, after"
            << QStringList{"before: 5.1 4.9 6.2", "after: 6.3 5.8 7.1"} << "";
    }
    // Written by R: shared strings, and formulas that no program has worked out yet.
    QTest::newRow("formulas without a stored result")
        << "doses-openxlsx.xlsx"
        << "columns 1 5" << doses << "columns response, doubled"
        << QStringList{"response: 1.5 2.5 0.1 4.25 4.17 3"}
        << "6 cells that are not numbers were skipped, in rows 2-7.";
    QTest::newRow("R's shared strings as labels")
        << "doses-openxlsx.xlsx"
        << "" << doses << "long table, values response, groups dose" << byDose << "";
}

void TestSheets::sheets()
{
    QFETCH(QString, file);
    QFETCH(QString, choice);
    QFETCH(QStringList, sheets);
    QFETCH(QString, offer);
    QFETCH(QStringList, groups);
    QFETCH(QString, message);
    QString shown;
    QStringList names;
    import(fixture(file), choice, &shown, &names);
    QCOMPARE(m_platform->previews, 1);
    QCOMPARE(names, sheets);
    QCOMPARE(shown, offer);
    QCOMPARE(namedGroups(), groups);
    QCOMPARE(m_platform->takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
}

// Files that are not read: one message, no preview, nothing stored.
void TestSheets::refused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString locked = "\"%1\" is protected by a password and was not read. Save a copy "
                           "without the password in its spreadsheet program and import that.";
    QTest::newRow("xlsx with a password")
        << "sleep-password.xlsx" << locked.arg("sleep-password.xlsx");
    QTest::newRow("ods with a password")
        << "sleep-password.ods" << locked.arg("sleep-password.ods");
    QTest::newRow("old binary xls")
        << "sleep-old.xls"
        << "\"sleep-old.xls\" is an old binary Excel workbook (.xls), which VarimoX does not read: "
           "save it as .xlsx, .ods or CSV and import that.";
    QTest::newRow("cut short") << "sleep-cut.xlsx"
                               << "\"sleep-cut.xlsx\" is damaged or cut short and was not read "
                                  "(its zip directory cannot be read).";
    QTest::newRow("a damaged part")
        << "sleep-damaged.ods"
        << "\"sleep-damaged.ods\" is damaged or cut short and was not read (its part content.xml "
           "does not match its check sum).";
    QTest::newRow("text named as a spreadsheet")
        << "text.xlsx"
        << "\"text.xlsx\" is not a spreadsheet (.xlsx or .ods) and was not read.";
    QTest::newRow("a zip container of other things")
        << "archive.ods"
        << "\"archive.ods\" is not a spreadsheet (.xlsx or .ods) and was not read.";
    QTest::newRow("zip bomb") << "bomb.xlsx"
                              << "\"bomb.xlsx\" was not read: its part xl/worksheets/sheet1.xml "
                                 "would unpack to more than 256 MiB, far more than any sheet that "
                                 "fits 100 groups of 100 values.";
    QTest::newRow("entities") << "entities.xlsx"
                              << "\"entities.xlsx\" was not read: its part "
                                 "xl/worksheets/sheet1.xml declares entities, which no spreadsheet "
                                 "does.";
    QTest::newRow("nesting") << "nested.xlsx"
                             << "\"nested.xlsx\" was not read: its part xl/worksheets/sheet1.xml "
                                "nests its XML more than 128 levels deep.";
    QTest::newRow("rows") << "too-many-rows.xlsx"
                          << "\"too-many-rows.xlsx\" was not read: sheet \"Rows\" has cells below "
                             "row 100000, far more rows than a table that fits 100 groups of 100 "
                             "values.";
    QTest::newRow("columns") << "too-many-columns.xlsx"
                             << "\"too-many-columns.xlsx\" was not read: sheet \"Columns\" has "
                                "cells right of column 1000, far more columns than a table that "
                                "fits 100 groups of 100 values.";
}

void TestSheets::refused()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    m_platform->openAnswers.enqueue(fixture(file));
    m_app->menu().enableMenuItems();
    m_app->menu().FileImport()->trigger();
    QCOMPARE(m_platform->takeMessages(), QStringList{message});
    QCOMPARE(m_platform->previews, 0);
    QCOMPARE(storeData().gGroupNumber, 1);
}

// Typed values would join a sheet's first group: the sheet waits for a store.
void TestSheets::refusedWhileTyping()
{
    DataEntryWindow* w = showWindow<DataEntryWindow>();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "9");
    m_app->importFile(fixture("plantgrowth.ods"));
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"Store the values being typed before importing a table: its groups are "
                         "stored as they stand in it, and typed values would join the first."});
    QCOMPARE(m_platform->previews, 0);
    QCOMPARE(storeData().gCount, 1);
}

void TestSheets::openFilterListsSpreadsheets()
{
    QCOMPARE(ImportCommand::openFilters().value(0),
             "Data files (*.txt *.csv *.tsv *.tab *.dat *.asc *.xlsx *.ods)");
}

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
