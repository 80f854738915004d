// SPDX-License-Identifier: GPL-3.0-or-later
// The plain parts of reading a spreadsheet: a sheet's cells made into a table's text, read back
// as a table; cell references; the number formats that make a number a date, and the dates.
#include "files/SheetTable.h"
#include "files/TableSurvey.h"
#include "tests/PureSupport.h"

#include <QTest>

class TestSheetFormat : public QObject {
    Q_OBJECT
private slots:
    void tableText();
    void bounds();
    void references_data();
    void references();
    void dateFormats_data();
    void dateFormats();
    void dates_data();
    void dates();
};

// Rows are lines numbered as the sheet numbers them; text is quoted and never a number.
void TestSheetFormat::tableText()
{
    SheetTable table;
    QCOMPARE(table.addText(2, 1, " dose "), SheetTable::Status::Fine);
    QCOMPARE(table.addText(2, 3, "a \"b\"\nc"), SheetTable::Status::Fine);
    QCOMPARE(table.addText(3, 1, "5"), SheetTable::Status::Fine); // text that reads as a number
    QCOMPARE(table.addNumber(3, 3, "0.699999999999999999989"), SheetTable::Status::Fine);
    QCOMPARE(table.addNumber(4, 2, "1e999"), SheetTable::Status::Fine); // no finite double
    QCOMPARE(table.addNumber(4, 3, "2.5", 2), SheetTable::Status::Fine);
    QCOMPARE(table.addText(4, 6, "   "), SheetTable::Status::Fine); // an empty cell
    QCOMPARE(table.addNumber(4, 4, "1"), SheetTable::Status::OutOfOrder);
    QVERIFY(table.holdsCells());
    const std::string text = table.take();
    QCOMPARE(text, std::string("\n\"dose\",,\"a \"\"b\"\" c\"\n\"5\",,0.7\n,\"1e999\",2.5,2.5"));
    const TableFormat format = sheetTableFormat(text);
    QVERIFY(format.header);
    const TableSurvey survey = surveyTable(text, format);
    QCOMPARE(survey.columns.at(0).numbers, std::size_t(0));
    QCOMPARE(survey.columns.at(0).others, std::size_t(1));
    QCOMPARE(survey.columns.at(2).numbers, std::size_t(2));
    QCOMPARE(survey.columns.at(1).others, std::size_t(1));
}

void TestSheetFormat::bounds()
{
    SheetTable table;
    QCOMPARE(table.addNumber(SheetTable::kMaxRows, 1, "1"), SheetTable::Status::Fine);
    QCOMPARE(table.addNumber(SheetTable::kMaxRows + 1, 1, "1"), SheetTable::Status::TooManyRows);
    QCOMPARE(table.addNumber(SheetTable::kMaxRows, SheetTable::kMaxColumns, "1"),
             SheetTable::Status::Fine);
    SheetTable wide;
    QCOMPARE(wide.addNumber(1, SheetTable::kMaxColumns + 1, "1"),
             SheetTable::Status::TooManyColumns);
    QCOMPARE(wide.addNumber(1, 2, "1", SheetTable::kMaxColumns),
             SheetTable::Status::TooManyColumns);
    SheetTable small(10);
    QCOMPARE(small.addText(1, 1, "a long text"), SheetTable::Status::TooLarge);
    QVERIFY(!small.holdsCells());
}

void TestSheetFormat::references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row"); // 0: none
    QTest::addColumn<int>("column");
    QTest::newRow("A1") << "A1" << 1 << 1;
    QTest::newRow("B12") << "B12" << 12 << 2;
    QTest::newRow("absolute") << "$AB$7" << 7 << 28;
    QTest::newRow("last") << "XFD1048576" << 1048576 << 16384;
    QTest::newRow("row 0") << "A0" << 0 << 0;
    QTest::newRow("four letters") << "ABCD1" << 0 << 0;
    QTest::newRow("no row") << "A" << 0 << 0;
    QTest::newRow("too long a row") << "A123456789" << 0 << 0;
    QTest::newRow("signs") << "A-1" << 0 << 0;
}

void TestSheetFormat::references()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    const std::optional<CellReference> at = cellReference(text.toStdString());
    QCOMPARE(at.has_value(), row > 0);
    if (at) {
        QCOMPARE(at->row, std::size_t(row));
        QCOMPARE(at->column, std::size_t(column));
    }
}

void TestSheetFormat::dateFormats_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date");
    QTest::newRow("General") << "General" << false;
    QTest::newRow("decimals") << "0.00" << false;
    QTest::newRow("scientific") << "0.00E+00" << false;
    QTest::newRow("percent") << "0%" << false;
    QTest::newRow("unit in quotes") << "0.0 \"mg/dl\"" << false;
    QTest::newRow("escaped unit") << "0.0\\ \\m\\m" << false;
    QTest::newRow("colour and currency") << "[Red][$\xe2\x82\xac-407]#,##0.00" << false;
    QTest::newRow("ISO date") << "yyyy-mm-dd" << true;
    QTest::newRow("US date") << "mm/dd/yyyy" << true;
    QTest::newRow("time") << "h:mm AM/PM" << true;
    QTest::newRow("elapsed hours") << "[h]:mm:ss" << true;
    QTest::newRow("locale and date") << "[$-409]d-mmm-yy" << true;
}

void TestSheetFormat::dateFormats()
{
    QFETCH(QString, code);
    QFETCH(bool, date);
    QCOMPARE(dateFormatCode(code.toStdString()), date);
}

void TestSheetFormat::dates_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("text");
    QTest::newRow("first day") << 1.0 << false << "1900-01-01";
    QTest::newRow("false leap day") << 60.0 << false << "1900-02-29";
    QTest::newRow("after it") << 61.0 << false << "1900-03-01";
    QTest::newRow("2024") << 45306.0 << false << "2024-01-15";
    QTest::newRow("with a time") << 45306.5 << false << "2024-01-15 12:00:00";
    QTest::newRow("a time alone") << 0.3541666666666667 << false << "08:30:00";
    QTest::newRow("rounds to the next day") << 45306.999999999 << false << "2024-01-16";
    QTest::newRow("1904") << 0.0 << true << "1904-01-01";
    QTest::newRow("1904, 2024") << 43844.0 << true << "2024-01-15";
    QTest::newRow("last") << 2958465.0 << false << "9999-12-31";
    QTest::newRow("past the last") << 2958466.0 << false << "";
    QTest::newRow("negative") << -1.0 << false << "";
}

void TestSheetFormat::dates()
{
    QFETCH(double, serial);
    QFETCH(bool, date1904);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(serialDateText(serial, date1904).value_or("")), text);
}

QTEST_MAIN(TestSheetFormat)
#include "tst_sheetformat.moc"
