// SPDX-License-Identifier: GPL-3.0-or-later
// Import: files, dropped files, pasted blocks and files named on the command line; what the
// preview offers, the groups stored with their names, and the messages.
#include "app/App.h"
#include "app/Menu.h"
#include "app/StartUp.h"
#include "files/ImportEngine.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/FileSuite.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a preview offers, in words: the layout with its columns, the separator, the decimal mark.
QString offered(const ImportPreview& preview)
{
    // The layout the preview offers picks the branch. The column indices it holds are turned into
    // names by the preview, so the text shows names and not numbers.
    const ImportOptions& o = preview.options();
    QString text;
    switch (o.layout) {
    case ImportOptions::Layout::Columns: {
        QStringList names;
        // Columns are listed in the order the options hold them, which is the order they become
        // groups.
        for (const std::size_t j : o.columns)
            names << QString::fromStdString(preview.columnName(j));
        text = "columns " + names.join(", ");
        break;
    }
    // A long table names two columns: the one whose cells are values and the one whose cells say
    // which group each value joins.
    case ImportOptions::Layout::LongTable:
        text = QString("long table, values %1, groups %2")
                   .arg(QString::fromStdString(preview.columnName(o.valueColumn)),
                        QString::fromStdString(preview.columnName(o.groupColumn)));
        break;
    case ImportOptions::Layout::Pairs:
        text = "pairs";
        break;
    }
    // The separator and the decimal mark follow the layout, e.g. "columns ctrl, trt1, trt2; comma,
    // decimal point".
    text += "; " + QString::fromStdString(preview.separatorName()) + ", decimal " +
            QString::fromStdString(preview.decimalMarkName());
    // Lines above the table are mentioned only when there are some. A title line over the header
    // gives "; 1 above".
    if (preview.skipLines() > 0) text += QString("; %1 above").arg(preview.skipLines());
    return text;
}

} // namespace

// Each slot that has a `_data` partner runs once per row the partner adds, so one slot checks many
// files. Every import here goes through the platform double, `m_platform`. Queued answers play the
// open and save dialogs and the preview, and its records give back the messages, previews and
// progress that were shown.
class TestImport : public FileSuite {
    Q_OBJECT

private slots:
    void importCases_data();
    void importCases();
    void importTables_data();
    void importTables();
    void importNames();
    void importTableCancelled();
    void importResults_data();
    void importResults();
    void importStoresInOneChange_data();
    void importStoresInOneChange();
    void tableRefusedWhileTyping();
    void importJoinsTypedValues();
    void importSpecialFiles_data();
    void importSpecialFiles();
    void importCancelled();
    void importLimits_data();
    void importLimits();
    void importUnreadableFiles_data();
    void importUnreadableFiles();
    void importMalformedFiles();
    void dropImports();
    void fileArguments_data();
    void fileArguments();
    void resultsRoundTrip();
};

// Each row gives the file's bytes, the groups stored from it, the single message expected ("" for
// none), and whether a preview must be shown.
void TestImport::importCases_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("preview"); // a table, shown in the preview and read as it offers
    // Every refusal of lines starts with this text. The rows add the line numbers after it.
    const QString format = "Input file incorrectly formatted\n";
    // Pairs of a label line and a value line.
    QTest::newRow("help example") << QByteArray("data one\n3,4,5\ndata two\n4,5,6\n")
                                  << Groups{{3, 4, 5}, {4, 5, 6}} << "" << false;
    // A missing label never mixes groups: the value line without one is refused.
    QTest::newRow("a label missing")
        << QByteArray("data one\n3,4,5\n4,5,6\ndata two\n7,8\ndata three\n9,10,11\n")
        << Groups{{3, 4, 5}, {7, 8}, {9, 10, 11}} << format + "Line not read: 3." << false;
    QTest::newRow("a label missing, three lines")
        << QByteArray("data one\n3,4,5\n4,5,6\n") << Groups{{3, 4, 5}}
        << format + "Line not read: 3." << false;
    // The first line holds values before any label, so it is refused. The label after it still
    // heads "1,2".
    QTest::newRow("value line without label") << QByteArray("3,4,5\ndata\n1,2\n") << Groups{{1, 2}}
                                              << format + "Line not read: 1." << false;
    // One named column of numbers, as a table of one group is written.
    QTest::newRow("one column") << QByteArray("dose\n1\n2\n3\n") << Groups{{1, 2, 3}} << "" << true;
    QTest::newRow("one quoted name with blanks over a column")
        << QByteArray("\"dose, 5 mg\"\r\n1\r\n2\r\n") << Groups{{1, 2}} << "" << true;
    // An unquoted label over one value is read as a pair without a preview. The quoted name in the
    // next row is shown as a table instead.
    QTest::newRow("a label over one value is a pair")
        << QByteArray("control\n5\n") << Groups{{5}} << "" << false;
    QTest::newRow("a quoted name over one value is a column")
        << QByteArray("\"control\"\n5\n") << Groups{{5}} << "" << true;
    QTest::newRow("labels over single values are pairs")
        << QByteArray("a\n5\nb\n6\n") << Groups{{5}, {6}} << "" << false;
    QTest::newRow("values starting with zero") << QByteArray("a\n0,1,2\nb\n0.0,1\nc\n0\n")
                                               << Groups{{0, 1, 2}, {0, 1}, {0}} << "" << false;
    QTest::newRow("label starting with a digit, then another label")
        << QByteArray("1st group\nlabel\n3,4\n") << Groups{{3, 4}} << format + "Line not read: 1."
        << false;
    // A label of two words over two values might head a table: shown first, read as pairs.
    QTest::newRow("labels that begin with a number")
        << QByteArray("0 mM\n1,2\n2019 control\n3\n1st group\n4\t5\n")
        << Groups{{1, 2}, {3}, {4, 5}} << "" << true;
    QTest::newRow("damaged line between groups")
        << QByteArray("zero start\n0,1,2\n1st group\ngamma\n10,20,30\n")
        << Groups{{0, 1, 2}, {10, 20, 30}} << format + "Line not read: 3." << false;
    // Each value line here has one bad field: text, an empty field, blanks between numbers,
    // semicolons, or 1e999, which is beyond a double. Every such line is refused whole. Only group
    // f survives.
    QTest::newRow("fields that are no number")
        << QByteArray("a\n1,abc,3,,5\nb\n1,,3\nc\n5 6 7 8\nd\n1;2;3\ne\n1e999\nf\n2\n")
        << Groups{{2}} << format + "Lines not read: 2, 4, 6, 8, 10." << false;
    // A separator at the end of a line, with blanks or tabs after it, adds no value.
    QTest::newRow("trailing separators") << QByteArray("a\n1,2,3,\nb\n4\t5\t\t\nc\n6, \n")
                                         << Groups{{1, 2, 3}, {4, 5}, {6}} << "" << false;
    // The bytes of this row are one text: a minus that is not the ASCII one must read as -2, and
    // "3." as 3.
    QTest::newRow("signs and exponents") << QByteArray("a\n-1.5e2, +.5, \xE2\x88\x92"
                                                       "2, 3.\n")
                                         << Groups{{-150, 0.5, -2, 3}} << "" << false;
    // An empty file and a file of only blanks both earn "The file is empty." and store nothing.
    QTest::newRow("empty file") << QByteArray("") << Groups{} << format + "The file is empty."
                                << false;
    QTest::newRow("only blank lines")
        << QByteArray("\n \t\r\n\n") << Groups{} << format + "The file is empty." << false;
    QTest::newRow("ends with labels") << QByteArray("a\n1,2\nb\nc\n\n") << Groups{{1, 2}}
                                      << format + "Line not read: 4." << false;
    QTest::newRow("ends with a damaged line") << QByteArray("a\n1,2\nb\n3,x\n") << Groups{{1, 2}}
                                              << format + "Line not read: 4." << false;
    QTest::newRow("single value after commas")
        << QByteArray("a\n1,2\nb\n7\n") << Groups{{1, 2}, {7}} << "" << false;
    QTest::newRow("single value first") << QByteArray("a\n-7.5\n") << Groups{{-7.5}} << "" << false;
    QTest::newRow("no final terminator") << QByteArray("a\n1,2") << Groups{{1, 2}} << "" << false;
    QTest::newRow("commas and tabs")
        << QByteArray("a\n1,2\t3\nb\n4\nc\n5,\t6\n") << Groups{{4}, {5, 6}}
        << format + "Line not read: 2." << false;
    QTest::newRow("tabs") << QByteArray("a\n1\t2\t3\nb\n4\t5\n") << Groups{{1, 2, 3}, {4, 5}} << ""
                          << false;
    QTest::newRow("blanks around fields")
        << QByteArray("a\n 3 , 4 ,5\n") << Groups{{3, 4, 5}} << "" << false;
    QTest::newRow("CR LF") << QByteArray("a\r\n1,2\r\nb\r\n3\r\n") << Groups{{1, 2}, {3}} << ""
                           << false;
    // Bare CR ends lines too, and a last line without a terminator is still read.
    QTest::newRow("CR") << QByteArray("a\r1,2\rb\r3") << Groups{{1, 2}, {3}} << "" << false;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "5\nx\n1\n")
                                     << Groups{{1}} << format + "Line not read: 1." << false;
    // The label's bytes are not UTF-8. The line is still taken as a label.
    QTest::newRow("Latin-1 label")
        << QByteArray("Gew\xE4sser \xB5g\n1,2\n") << Groups{{1, 2}} << "" << false;
    QTest::newRow("trailing blank lines")
        << QByteArray("a\n1\n\n \n\n") << Groups{{1}} << "" << false;
    QTest::newRow("blank line between pairs")
        << QByteArray("a\n1\n\nb\n2\n") << Groups{{1}, {2}} << "" << false;
    // A blank line after a label is skipped, also after one that starts with a number.
    QTest::newRow("blank lines after labels") << QByteArray("5 mM\n\n1,2,3\nfive\n\n \n4,5,6\n")
                                              << Groups{{1, 2, 3}, {4, 5, 6}} << "" << false;
    QTest::newRow("several labels in a row")
        << QByteArray("a\nb\nc\n5\n") << Groups{{5}} << "" << false;
    // Neighbouring refused lines are joined into ranges: 1-3 before any label, 6 as a second value
    // line under a, and 9-10 under b.
    QTest::newRow("ranges of lines")
        << QByteArray("1\n2\n3\na\n4\n5\nb\n6\n7\n8\n") << Groups{{4}, {6}}
        << format + "Lines not read: 1-3, 6, 9-10." << false;
    QByteArray column = "x\n1,2\n";
    for (int i = 0; i < 30; ++i)
        column += "a\n1\n2\n";
    Groups columnGroups{{1, 2}};
    for (int i = 0; i < 30; ++i)
        columnGroups << QList<double>{1};
    QTest::newRow("many ranges") << column << columnGroups
                                 << format + "Lines not read: 5, 8, 11, 14, 17, 20, 23, 26, 29, 32 "
                                             "and 20 more."
                                 << false;
    // Columns under a header line.
    QTest::newRow("two columns") << QByteArray("control,treated\n1,2\n3,4\n5,\n")
                                 << Groups{{1, 3, 5}, {2, 4}} << "" << true;
    // One column is no table: its header is the label of the first value.
    QTest::newRow("tab columns, header begins with a number")
        << QByteArray("0 mM\t5 mM\n1\t2\n3\t4\n\t6\n") << Groups{{1, 3}, {2, 4, 6}} << "" << true;
    // With semicolons between fields, the comma is read as the decimal mark, so "12,58" is 12.58.
    QTest::newRow("semicolons with decimal commas") << QByteArray("a;b\r\n12,58;14,90\r\n1;2\r\n")
                                                    << Groups{{12.58, 1}, {14.9, 2}} << "" << true;
    QTest::newRow("cells that are not numbers")
        << QByteArray("x,y,z\n1,2,3\n3,4,5\nNA,5,n/a\n6,-,text\n\n7,8\n")
        << Groups{{1, 3, 6, 7}, {2, 4, 5, 8}, {3, 5}}
        << "4 cells that are not numbers were skipped, in lines 4-5." << true;
    QTest::newRow("one cell skipped")
        << QByteArray("x,y\n1,2\n3,4\n5,1e999\n") << Groups{{1, 3, 5}, {2, 4}}
        << "1 cell that is not a number was skipped, in line 4." << true;
    // A column with no values at all becomes no group.
    QTest::newRow("empty column") << QByteArray("x,,y\n1,,2\n3,,4\n") << Groups{{1, 3}, {2, 4}}
                                  << "" << true;
    // Missing values in the first rows still make columns, never pairs that mix them.
    QTest::newRow("missing value in the third line")
        << QByteArray("before,after\n1.2,3.0\n2.3,NA\n2.5,3.3\n")
        << Groups{{1.2, 2.3, 2.5}, {3, 3.3}}
        << "1 cell that is not a number was skipped, in line 3." << true;
    QTest::newRow("missing value in the second line")
        << QByteArray("before,after\n1.2,NA\n2.3,3.1\n2.5,3.3\n2.7,3.5\n")
        << Groups{{1.2, 2.3, 2.5, 2.7}, {3.1, 3.3, 3.5}}
        << "1 cell that is not a number was skipped, in line 2." << true;
    // An empty cell is a missing value and is not counted in the message, unlike NA.
    QTest::newRow("empty first cell") << QByteArray("before,after\n,3.0\n2.3,3.1\n2.5,3.3\n")
                                      << Groups{{2.3, 2.5}, {3, 3.1, 3.3}} << "" << true;
    QTest::newRow("tab columns with missing values")
        << QByteArray("A\tB\n1\tNA\n2\t3\n\t4\nx\t5\n") << Groups{{1, 2}, {3, 4, 5}}
        << "2 cells that are not numbers were skipped, in lines 2, 5." << true;
    // The trailing semicolon opens a third column that stays empty and so adds no group.
    QTest::newRow("semicolons with a missing value")
        << QByteArray("a;b;\n1,5;-;\n2,5;3\n") << Groups{{1.5, 2.5}, {3}}
        << "1 cell that is not a number was skipped, in line 2." << true;
    // Pairs whose lines look a little like rows stay pairs.
    QTest::newRow("labels with commas") << QByteArray("Control, day 1\n3,4\nTreated, day 1\n5,6\n")
                                        << Groups{{3, 4}, {5, 6}} << "" << true;
    // The second field of each label is a number, and these rows are read as pairs with no
    // preview.
    QTest::newRow("labels with a number field")
        << QByteArray("Dose, 5\n3,4\nDose, 10\n5,6\n") << Groups{{3, 4}, {5, 6}} << "" << false;
    QTest::newRow("row wider than the header")
        << QByteArray("a,b\n1,NA,3\n2,3\n") << Groups{{2, 3}} << "" << false;
    QTest::newRow("long text beside a number")
        << QByteArray("name,value\n1,no measurement today\n2,3\n") << Groups{{1, 2}} << "" << true;
    // A group too large is refused; the import goes on.
    const QByteArray hundredOne = QByteArray("1,").repeated(100) + "1\n";
    // The message about the size limit comes first, and a blank line separates it from the list of
    // refused lines.
    const QString tooMany = QString(Module1::kTooManyValues) + "\n\n";
    QTest::newRow("group over the limit, then one that fits")
        << "big\n" + hundredOne + "small\n1,2,3\n"
        << Groups{{1, 2, 3}} << tooMany + format + "Lines not read: 1-2." << false;
    QTest::newRow("group over the limit after a label that begins with a number")
        << "a\n5\n0 mM\n" + hundredOne + "b\n6\n"
        << Groups{{5}, {6}} << tooMany + format + "Lines not read: 3-4." << false;
    // Column a gets 1..101, one over the limit. Column b gets -1..-3. Column c gets 1001..1100.
    // For example i = 2 writes "2,-2,1002" and i = 101 writes "101,,". Only column 1 is refused
    // and the other two are stored.
    QByteArray longColumn = "a,b,c\n";
    QList<double> shortColumn, fullColumn;
    for (int i = 1; i <= 101; ++i) {
        longColumn += QByteArray::number(i) + (i <= 3 ? "," + QByteArray::number(-i) : ",") +
                      (i <= 100 ? "," + QByteArray::number(i + 1000) : "") + "\n";
        if (i <= 3) shortColumn << -i;
        if (i <= 100) fullColumn << i + 1000;
    }
    QTest::newRow("column over the limit")
        << longColumn << Groups{shortColumn, fullColumn}
        << QString(Module1::kTooManyValues) + "\nColumn not read: 1." << true;
}

// The check is the same for every row. The file goes through the open dialog, whose filters are
// checked, and then groups, messages and the preview count are compared.
void TestImport::importCases()
{
    QFETCH(QByteArray, file);
    QFETCH(Groups, groups);
    QFETCH(QString, message);
    QFETCH(bool, preview);
    // A preview row queues one answer that accepts what the preview offers. Rows without one must
    // not show a preview, which the count below checks.
    if (preview) m_platform->previewAnswers.enqueue([](ImportPreview&) { return true; });
    importBytes(file);
    QCOMPARE(m_platform->lastFilters,
             QStringList({"Data files (*.txt *.csv *.tsv *.tab *.dat *.asc *.xlsx *.ods)",
                          "All files (*)"}));
    QCOMPARE(m_platform->previews, int(preview));
    QCOMPARE(storedGroups(), groups);
    // A row expects one message at most, and "" stands for none.
    QCOMPARE(m_platform->takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    // No row here adds a t-test. Only a saved results file brings tests.
    QCOMPARE(storeData().gTestCount, 0);
    QVERIFY(storeConsistent());
}

// Tables from files as R and spreadsheets write them, and blocks of cells pasted from a
// spreadsheet: what the preview offers, what the user changes there, the groups stored with their
// names, and the message.
void TestImport::importTables_data()
{
    // "file" imports the bytes through the open dialog. "paste" puts them on the clipboard and
    // presses Ctrl+V in the data entry field.
    QTest::addColumn<QString>("route"); // "file" or "paste"
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("offer");
    // "" as offered, "long V G", "columns A B ...", "comma", "pairs", "skip N"
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("message");
    // Reads a fixture from the test data's import folder as bytes.
    auto fixture = [](const char* name) { return readAll(testData(QString("import/") + name)); };
    // Expected groups are written as "name: values", the form that namedGroups gives.
    const QStringList sleep{"1: 0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0 2",
                            "2: 1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4"};
    // The separator and the decimal mark differ between the R fixtures, so they fill the two
    // places.
    const QString sleepOffer = "long table, values extra, groups group; %1, decimal %2";
    QTest::newRow("R write.csv, long table")
        << "file" << fixture("sleep-write.csv.csv") << sleepOffer.arg("comma", "point") << ""
        << sleep << "";
    QTest::newRow("R write.csv with row names")
        << "file" << fixture("sleep-rownames.csv") << sleepOffer.arg("comma", "point") << ""
        << sleep << "";
    QTest::newRow("R write.csv2") << "file" << fixture("sleep-write.csv2.csv")
                                  << sleepOffer.arg("semicolon", "comma") << "" << sleep << "";
    QTest::newRow("R write.table, row names one field wider")
        << "file" << fixture("sleep-write.table.txt") << sleepOffer.arg("blanks", "point") << ""
        << sleep << "";
    // The group codes 1 and 2, each repeated, beside the measurements: a long table.
    QTest::newRow("unquoted numbers only: group codes")
        << "file" << fixture("sleep-tab.tsv")
        << "long table, values extra, groups group; tab, decimal point"
        << "" << sleep << "";
    const QByteArray plant = fixture("plantgrowth.csv");
    const QStringList plantGroups{"ctrl: 4.17 5.58 5.18 6.11 4.5 4.61 5.17 4.53 5.33 5.14",
                                  "trt1: 4.81 4.17 4.41 3.59 5.87 3.83 6.03 4.89 4.32 4.69",
                                  "trt2: 6.31 5.12 5.54 5.5 5.37 5.29 4.92 6.15 5.8 5.26"};
    QTest::newRow("R long table, three groups")
        << "file" << plant << "long table, values weight, groups group; comma, decimal point"
        << "" << plantGroups << "";
    QTest::newRow("R wide table") << "file" << fixture("plantgrowth-wide.csv")
                                  << "columns ctrl, trt1, trt2; comma, decimal point"
                                  << "" << plantGroups << "";
    QTest::newRow("R wide table, write.csv2 with row names")
        << "file" << fixture("plantgrowth-wide-csv2.csv")
        << "columns ctrl, trt1, trt2; semicolon, decimal comma"
        << "" << plantGroups << "";
    // The user keeps columns 2 and 0 in that order, so trt2 is stored before ctrl, while the offer
    // still lists all three.
    QTest::newRow("columns chosen and ordered by the user")
        << "file" << fixture("plantgrowth-wide.csv")
        << "columns ctrl, trt1, trt2; comma, decimal point"
        << "columns 2 0" << QStringList{plantGroups[2], plantGroups[0]} << "";
    const QByteArray tooth = fixture("toothgrowth.csv");
    // Value column 0 and group column 2 replace the offered group column, so the groups are named
    // by the dose codes 0.5, 1 and 2.
    QTest::newRow("R long table with a numeric dose column")
        << "file" << tooth << "long table, values len, groups supp; comma, decimal point"
        << "long 0 2"
        << QStringList{"0.5: 4.2 11.5 7.3 5.8 6.4 10 11.2 11.2 5.2 7 15.2 21.5 17.6 9.7 14.5 10 "
                       "8.2 9.4 16.5 9.7",
                       "1: 16.5 16.5 15.2 17.3 22.5 17.3 13.6 14.5 18.8 15.5 19.7 23.3 23.6 26.4 "
                       "20 25.2 25.8 21.2 14.5 27.3",
                       "2: 23.6 18.5 33.9 25.5 26.4 32.5 26.7 21.5 23.3 29.5 25.5 26.4 22.4 24.5 "
                       "24.8 30.9 26.4 27.3 29.4 23"}
        << "";
    // As a spreadsheet saves a CSV: text unquoted, an empty cell where nothing was measured.
    QTest::newRow("spreadsheet CSV, long")
        << "file"
        << QByteArray("Treatment,Weight (g)\r\nA,4.5\r\nA,5.1\r\n"
                      "B,6.2\r\nB,\r\nB,5.9\r\nA,NA\r\n")
        << "long table, values Weight (g), groups Treatment; "
           "comma, decimal point"
        << "" << QStringList{"A: 4.5 5.1", "B: 6.2 5.9"}
        << "1 cell that is not a number was skipped, in line 7.";
    // A value whose group cell is empty is skipped, with a message of its own kind.
    QTest::newRow("long table, a value without a label")
        << "file" << QByteArray("dose,response\nlow,1\nlow,2\n,3\nhigh,4\nhigh,5\n")
        << "long table, values response, groups dose; comma, decimal point"
        << "" << QStringList{"low: 1 2", "high: 4 5"}
        << "1 value without a group label was skipped, in line 4.";
    QTest::newRow("tab table with decimal commas")
        << "file" << QByteArray("vorher\tnachher\n4,1\t5,2\n3,9\t5,6\n")
        << "columns vorher, "
           "nachher; tab, decimal comma"
        << "" << QStringList{"vorher: 4.1 3.9", "nachher: 5.2 5.6"} << "";
    // Changing the mark to point makes "4,1" and "3,9" no numbers. Column a ends empty and adds no
    // group, and its two cells are reported.
    QTest::newRow("decimal mark changed by the user")
        << "file" << QByteArray("a\tb\n4,1\t5\n3,9\t6\n") << "columns a, b; tab, decimal comma"
        << "point" << QStringList{"b: 5 6"}
        << "2 cells that are not numbers were skipped, in lines 2-3.";
    // Choosing pairs turns the offered header back into the label of the line below.
    QTest::newRow("pairs chosen for a file that looks like a table")
        << "file" << QByteArray("Control, day 1\n3,4\n")
        << "columns Control, day 1; comma, "
           "decimal point"
        << "pairs" << QStringList{"Control, day 1: 3 4"} << "";
    // A title line above the header, as instruments and spreadsheets write: never part of a
    // group; the user may say that more lines, or fewer, lie above the table.
    const QByteArray titled = "Experiment 12: plant dry weight (g)\nctrl,trt1,trt2\n"
                              "4.17,4.81,6.31\n5.58,4.17,5.12\n5.18,4.41,5.54\n6.11,3.59,5.5\n";
    const QStringList titledGroups{"ctrl: 4.17 5.58 5.18 6.11", "trt1: 4.81 4.17 4.41 3.59",
                                   "trt2: 6.31 5.12 5.54 5.5"};
    // The title is the one line counted above the table, so the header names the columns.
    QTest::newRow("a title line above a table")
        << "file" << titled << "columns ctrl, trt1, trt2; comma, decimal point; 1 above"
        << "" << titledGroups << "";
    // Blank lines count among the lines above the table: title, blank and note make 3.
    QTest::newRow("a title and a note above a tab table, blank lines between")
        << "file"
        << QByteArray("Plant growth\n\nBalance 2, 21 C\nctrl\ttrt1\n4.17\t4.81\n5.58\t4.17\n")
        << "columns ctrl, trt1; tab, decimal point; 3 above"
        << "" << QStringList{"ctrl: 4.17 5.58", "trt1: 4.81 4.17"} << "";
    // Skipping 2 lines drops the header as well, and the columns stored get the names Group 1 to
    // 3.
    QTest::newRow("the header skipped too: columns without names")
        << "file" << titled << "columns ctrl, trt1, trt2; comma, decimal point; 1 above"
        << "skip 2"
        << QStringList{"Group 1: 4.17 5.58 5.18 6.11", "Group 2: 4.81 4.17 4.41 3.59",
                       "Group 3: 6.31 5.12 5.54 5.5"}
        << "";
    // Labels of separated fields over as many values: shown first, read as pairs.
    QTest::newRow("pairs whose labels hold commas")
        << "file" << QByteArray("Control, day 1\n3,4\nTreated, day 1\n5,6\n")
        << "pairs; comma, decimal point"
        << "" << QStringList{"Control, day 1: 3 4", "Treated, day 1: 5 6"} << "";
    // "2 above" is offered, but with pairs kept, "x,y" becomes the label of "1,2".
    QTest::newRow("a table below pairs") << "file" << QByteArray("data one\n3,4,5\nx,y\n1,2\n")
                                         << "pairs; comma, decimal point; 2 above"
                                         << "" << QStringList{"data one: 3 4 5", "x,y: 1 2"} << "";
    // Group codes that are numbers: R's write.csv(airquality[, c("Ozone", "Month")]), whose
    // columns are too long for a group each.
    QTest::newRow("group codes that are numbers")
        << "file" << fixture("airquality-ozone-month.csv")
        << "long table, values Ozone, groups Month; comma, decimal point"
        << ""
        << QStringList{"5: 41 36 12 18 28 23 19 8 7 16 11 14 18 14 34 6 30 11 1 11 4 32 23 45 "
                       "115 37",
                       "6: 29 71 39 23 21 37 20 12 13",
                       "7: 135 49 32 64 40 77 97 97 85 10 27 7 48 35 61 79 63 16 80 108 20 52 "
                       "82 50 64 59",
                       "8: 39 9 16 78 35 66 122 89 110 44 28 65 22 59 23 31 44 21 9 45 168 73 "
                       "76 118 84 85",
                       "9: 96 78 73 91 47 32 20 23 21 24 44 21 28 9 13 46 18 13 24 16 13 23 36 "
                       "7 14 30 14 18 20"}
        << "37 cells that are not numbers were skipped, in lines 6, 11, 26-28, 33-38, 40, 43-44, "
           "46-47, 53-62, 66, 73 and 9 more.";
    // R's write.table(PlantGrowth, sep = ";"): points, which the preview says.
    QTest::newRow("semicolons with decimal points")
        << "file" << fixture("plantgrowth-semicolon.txt")
        << "long table, values weight, groups group; semicolon, decimal point"
        << "" << plantGroups << "";
    // A spreadsheet column copied with its header cell: one group named by it.
    QTest::newRow("pasted column with its header")
        << "paste" << QByteArray("drug 1\n1.5\n2\n3.25\n4\n")
        << "columns drug 1; tab, decimal point"
        << "" << QStringList{"drug 1: 1.5 2 3.25 4"} << "";
    // The title cell is followed by an empty cell, and the whole line is counted as 1 above.
    QTest::newRow("pasted block under a title cell")
        << "paste" << QByteArray("Weights\t\nbefore\tafter\n1\t10\n2\t20\n")
        << "columns before, after; tab, decimal point; 1 above"
        << "" << QStringList{"before: 1 2", "after: 10 20"} << "";
    // A block copied from a spreadsheet: tab-separated rows.
    QByteArray block = "before\tafter\n";
    // Thirteen rows of i and i·10 under a header, e.g. "3\t30".
    for (int i = 1; i <= 13; ++i)
        block += QByteArray::number(i) + "\t" + QByteArray::number(i * 10) + "\n";
    QStringList before, after;
    for (int i = 1; i <= 13; ++i) {
        before << QString::number(i);
        after << QString::number(i * 10);
    }
    QTest::newRow("pasted block with a header")
        << "paste" << block << "columns before, after; tab, decimal point"
        << "" << QStringList{"before: " + before.join(' '), "after: " + after.join(' ')} << "";
    // Without a header the preview calls the columns "Column N", while the stored groups get
    // "Group N".
    QTest::newRow("pasted block without a header")
        << "paste" << QByteArray("1\t2\n3\t4\n") << "columns Column 1, Column 2; tab, decimal point"
        << "" << QStringList{"Group 1: 1 3", "Group 2: 2 4"} << "";
    QTest::newRow("pasted rows with commas")
        << "paste" << QByteArray("1,2,3\n4,5,6")
        << "columns Column 1, Column 2, Column 3; comma, "
           "decimal point"
        << "" << QStringList{"Group 1: 1 4", "Group 2: 2 5", "Group 3: 3 6"} << "";
    QTest::newRow("pasted long table")
        << "paste" << QByteArray("group\tvalue\nA\t1\nB\t2\nA\t3\n")
        << "long table, values value, groups group; tab, decimal point"
        << "" << QStringList{"A: 1 3", "B: 2"} << "";
}

// One preview answer is queued per row. It records the offer, applies the choice and accepts it.
// Then the preview count, the offer, the named groups and the message are compared.
void TestImport::importTables()
{
    QFETCH(QString, route);
    QFETCH(QByteArray, text);
    QFETCH(QString, offer);
    QFETCH(QString, choice);
    QFETCH(QStringList, groups);
    QFETCH(QString, message);
    QString shown;
    // The answer runs inside the import. `shown` is captured by reference and is read only after
    // the import returns.
    m_platform->previewAnswers.enqueue([&shown, choice](ImportPreview& preview) {
        // The offer is recorded before the choice changes anything, so it always shows what the
        // file suggested.
        shown = offered(preview);
        // An empty choice gives no words, and `value(0)` returns an empty string, so no branch
        // applies and the offer is taken as it is.
        const QStringList words = choice.split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "long") {
            preview.setLayout(ImportOptions::Layout::LongTable);
            preview.setValueColumn(words[1].toULongLong());
            preview.setGroupColumn(words[2].toULongLong());
        } else if (words.value(0) == "columns") {
            std::vector<std::size_t> columns;
            for (const QString& word : words.mid(1))
                columns.push_back(word.toULongLong());
            preview.setLayout(ImportOptions::Layout::Columns);
            preview.setColumns(columns);
        } else if (words.value(0) == "pairs") {
            preview.setLayout(ImportOptions::Layout::Pairs);
        } else if (words.value(0) == "point" || words.value(0) == "comma") {
            preview.setDecimalComma(words[0] == "comma");
        } else if (words.value(0) == "skip") {
            preview.setSkipLines(words[1].toULongLong());
        }
        return true;
    });
    if (route == "file") {
        importBytes(text);
    } else {
        // On paste the block goes to the preview and not into the field, so the field must be left
        // empty.
        DataEntryWindow* w = openInstance<DataEntryWindow>();
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_V,
                        Qt::ControlModifier);
        QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
    }
    QCOMPARE(m_platform->previews, 1);
    QCOMPARE(shown, offer);
    QCOMPARE(namedGroups(), groups);
    QCOMPARE(m_platform->takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Nothing stays in the group being typed after the table is stored.
    QCOMPARE(storeData().gCount, 0);
    QVERIFY(storeConsistent());
}

// Groups keep the names their files give them; a results file has none.
void TestImport::importNames()
{
    // Expected names: the Latin-1 label is shown as Gewässer µg, the 70 x's are cut to 60, runs of
    // blanks and tabs collapse with the ends trimmed, and a blank line after values lets "5" start
    // an unnamed group, "Group 2".
    importBytes("data one\n3,4\n\n5\nGew\xE4sser \xB5g\n6\n" + QByteArray(70, 'x') +
                "\n7\n  lots   of\tblanks  \n8\n5 mM\n\n9\n");
    QCOMPARE(namedGroups(),
             (QStringList{"data one: 3 4", "Group 2: 5", QString::fromUtf8("Gewässer µg: 6"),
                          QString(60, 'x') + ": 7", "lots of blanks: 8", "5 mM: 9"}));
    // The results file adds its groups after the six from above, so group 7 is its first one and
    // carries only the default name.
    importBytes(kWorkedExample);
    QCOMPARE(QString::fromStdString(storeData().groupName(7)), "Group 7");
}

// Cancel in the preview stores nothing; what it showed was the file's first rows and groups.
void TestImport::importTableCancelled()
{
    // Returning false is the cancel. Before that, the answer checks the survey's first rows as raw
    // text and the outcome the preview would have stored.
    m_platform->previewAnswers.enqueue([](ImportPreview& preview) {
        const ImportPreview::Outcome outcome = preview.outcome();
        // QCOMPARE leaves its function with a plain `return` on failure. That cannot compile in an
        // answer that returns bool, so the checks sit in a lambda that is called at once.
        [&] {
            QCOMPARE(preview.survey().firstRows.front(),
                     (std::vector<std::string>{"weight", "group"}));
            QCOMPARE(preview.survey().firstRows[1], (std::vector<std::string>{"4.17", "ctrl"}));
            QCOMPARE(outcome.groups.size(), std::size_t(3));
            QCOMPARE(outcome.groups[1].name, std::string("trt1"));
            QCOMPARE(outcome.groups[1].n, std::size_t(10));
            QCOMPARE(outcome.groups[1].firstValues,
                     (std::vector<double>{4.81, 4.17, 4.41, 3.59, 5.87}));
        }();
        return false;
    });
    importBytes(readAll(testData("import/plantgrowth.csv")));
    QCOMPARE(m_platform->previews, 1);
    // A group number of 1 means that no group is stored.
    QCOMPARE(storeData().gGroupNumber, 1);
}

void TestImport::importResults_data()
{
    // Each group stored first is {9}, so the file's groups and its tests are numbered after them.
    QTest::addColumn<int>("before"); // groups stored before the import
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Groups>("groups");
    // Each inner list is the pair of group numbers of one stored t-test, in file order.
    QTest::addColumn<QList<QList<double>>>("tests"); // first and second group
    QTest::addColumn<QString>("message");
    const QByteArray worked(kWorkedExample);
    const Groups both{{1, 5, 5, 5}, {4, 8, 8, 8}};
    QTest::newRow("worked example") << 0 << worked << both << QList<QList<double>>{{1, 2}} << "";
    // With one group stored before, the worked example's groups become 2 and 3, and its test
    // refers to them.
    QTest::newRow("numbers shifted by the groups before")
        << 1 << worked << (Groups{{9}} + both) << QList<QList<double>>{{2, 3}} << "";
    QByteArray badHeading = worked;
    badHeading.replace("Data values\n4, 8", "Data\n4, 8");
    QTest::newRow("damaged block and its test")
        << 0 << badHeading << Groups{{1, 5, 5, 5}} << QList<QList<double>>{}
        << "Input file incorrectly formatted\nLines not read: 7-12, 15.";
    QTest::newRow("pairs whose first label is a group heading")
        << 0 << QByteArray("Group number 1\n1,2\nGroup number 2\n3\n") << Groups{{1, 2}, {3}}
        << QList<QList<double>>{} << "";
    QByteArray wrongCount = worked;
    wrongCount.replace("\t\t4\n\nGroup number 2", "\t\t3\n\nGroup number 2");
    QTest::newRow("n that does not match the values")
        << 0 << wrongCount << Groups{{4, 8, 8, 8}} << QList<QList<double>>{}
        << "Input file incorrectly formatted\nLines not read: 1-6, 15.";
    QByteArray cut = worked;
    // Without the heading line of the statistics, the first block is one line short.
    cut.replace("Mean\t\tSD\t\tSEM\t\tn\n4 ", "4 ");
    QTest::newRow("block cut short")
        << 0 << cut << Groups{{4, 8, 8, 8}} << QList<QList<double>>{}
        << "Input file incorrectly formatted\nLines not read: 1-5, 14.";
    QTest::newRow("test rows")
        << 0
        << worked + "2\t1\t2.121\t6\tNot significant\n1\t1\t0\t6\tNot significant\n1\t3\tx\n"
                    "7\t2\t2.121\t6\n"
        << both << QList<QList<double>>{{1, 2}, {2, 1}}
        << "Input file incorrectly formatted\nLines not read: 17-19.";
    // A group with n 0 is restored empty, and one with n 1 keeps its value even with NaN as SD and
    // SEM.
    QTest::newRow("empty group and a single value")
        << 0
        << QByteArray(
               "Group number 1\nData values\n0\nMean\t\tSD\t\tSEM\t\tn\n0e+0      \t0e+0      "
               "\t0e+0     \t\t0\n\nGroup number 2\nData values\n0\nMean\t\tSD\t\tSEM\t\tn\n"
               "0e+0      \tNaN       \tNaN      \t\t1\n")
        << Groups{{}, {0}} << QList<QList<double>>{} << "";
}

void TestImport::importResults()
{
    QFETCH(int, before);
    QFETCH(QByteArray, file);
    QFETCH(Groups, groups);
    QFETCH(QList<QList<double>>, tests);
    QFETCH(QString, message);
    // Groups stored before the import shift the numbering of the file's groups.
    for (int i = 0; i < before; ++i)
        storeGroup(programStore(), {9});
    importBytes(file);
    QCOMPARE(storedGroups(), groups);
    QCOMPARE(m_platform->takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(storeData().gTestCount, tests.size());
    // Test columns of gTTests count from 1, while the expected list counts from 0.
    for (int k = 1; k <= tests.size(); ++k) {
        QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][k], tests[k - 1][0]);
        QCOMPARE(storeData().gTTests[Module1::SecondGroupRow][k], tests[k - 1][1]);
        // Run again on the restored groups: the worked example's t and d.f.
        QCOMPARE(NumberText::pattern(storeData().gTTests[Module1::TRow][k]), std::string("2.121"));
        // Both groups hold four values, so d.f. = 4 + 4 − 2 = 6.
        QCOMPARE(storeData().gTTests[Module1::DFRow][k], 6.0);
        QCOMPARE(storeData().gTTests[Module1::LevelRow][k], 0.0);
    }
    if (!tests.isEmpty()) { // the t-test window names the groups of the result it shows
        TTestWindow* t = openInstance<TTestWindow>();
        QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->text(),
                 QString::number(tests.last()[0]));
        QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->text(),
                 QString::number(tests.last()[1]));
    }
    QVERIFY(storeConsistent());
}

// Each row gives the route, the text, the groups expected and how many t-tests the file brings.
void TestImport::importStoresInOneChange_data()
{
    QTest::addColumn<QString>("route"); // "file" or "paste"
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<int>("tests");
    QTest::newRow("pairs") << "file" << QByteArray("data one\n3,4,5\ndata two\n4,5,6\n")
                           << Groups{{3, 4, 5}, {4, 5, 6}} << 0;
    QTest::newRow("table") << "file" << QByteArray("control,treated\n1,2\n3,4\n5,\n")
                           << Groups{{1, 3, 5}, {2, 4}} << 0;
    QTest::newRow("saved results file")
        << "file" << QByteArray(kWorkedExample) << Groups{{1, 5, 5, 5}, {4, 8, 8, 8}} << 1;
    QTest::newRow("pasted block") << "paste" << QByteArray("1\t2\n3\t4\n") << Groups{{1, 3}, {2, 4}}
                                  << 0;
    Groups many;
    QByteArray pairs;
    // 40 pairs, each a label "g" over the value g.
    for (int g = 1; g <= 40; ++g) {
        pairs += "g\n" + QByteArray::number(g) + "\n";
        many << QList<double>{double(g)};
    }
    QTest::newRow("40 groups") << "file" << pairs << many << 0;
}

// An import stores its groups whole, in one change that the store announces once.
void TestImport::importStoresInOneChange()
{
    QFETCH(QString, route);
    QFETCH(QByteArray, text);
    QFETCH(Groups, groups);
    QFETCH(int, tests);
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    // Unlike a queued answer, `everyPreview` accepts every preview, whether or not the route shows
    // one.
    m_platform->everyPreview = [](ImportPreview&) { return true; };
    DataStore& store = programStore();
    // The spies tell the whole store signal apart from signals that store one group, add values or
    // restore.
    QSignalSpy together(&store, &DataStore::groupsStored);
    QSignalSpy one(&store, &DataStore::groupStored);
    QSignalSpy added(&store, &DataStore::valuesAdded);
    QSignalSpy restored(&store, &DataStore::restored);
    QSignalSpy tested(&store, &DataStore::testStored);
    if (route == "file") {
        importBytes(text);
    } else {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_V,
                        Qt::ControlModifier);
    }
    QCOMPARE(m_platform->takeMessages(), QStringList());
    QCOMPARE(together.count(), 1);
    // The signal carries the first group's number and the number of groups stored, here starting
    // at 1.
    QCOMPARE(together[0][0].value<std::int64_t>(), 1);
    QCOMPARE(together[0][1].value<std::int64_t>(), groups.size());
    // No signal about a single group, added values or a restore may fire during an import.
    QCOMPARE(one.count() + added.count() + restored.count(), 0);
    QCOMPARE(tested.count(), tests);
    QCOMPARE(storedGroups(), groups);
    QCOMPARE(storeData().gCount, 0);
    // After the store the entry window starts a new data set, with an empty summary and the t-test
    // enabled.
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->count(), 0);
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "New data set....");
    QVERIFY(w->findChild<QPushButton*>("TTestButton")->isEnabled());
    QVERIFY(storeConsistent());
}

// Typed values would join a table's first group: a table and a pasted block wait for a store.
void TestImport::tableRefusedWhileTyping()
{
    // A value typed but not stored is pending in `gCount`. Both a table and a pasted block are
    // refused with a message, before any preview.
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "9");
    importBytes(readAll(testData("import/plantgrowth.csv")));
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"Store the values being typed before importing a table: its groups are "
                         "stored as they stand in it, and typed values would join the first."});
    QApplication::clipboard()->setText("1\t2\n3\t4\n");
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_V,
                    Qt::ControlModifier);
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"A block of several columns is stored as groups of its own. Store the "
                         "values being typed first (Return on the empty field), then paste the "
                         "block again."});
    QCOMPARE(m_platform->previews, 0);
    // The refused imports store nothing, and the typed 9 stays pending.
    QCOMPARE(storeData().gGroupNumber, 1);
    QCOMPARE(storeData().gCount, 1);
}

// A file of label and value lines continues the group being typed with its first group, in the
// same one change.
void TestImport::importJoinsTypedValues()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "9");
    QSignalSpy together(&programStore(), &DataStore::groupsStored);
    importBytes("data one\n3,4,5\ndata two\n4,5,6\n");
    QCOMPARE(together.count(), 1);
    // The pending 9 is the start of the first group of the file.
    QCOMPARE(storedGroups(), (Groups{{9, 3, 4, 5}, {4, 5, 6}}));
    // The joined first group is 9, 3, 4, 5, so its mean is 21 / 4 = 5.25.
    QCOMPARE(storeData().gTheData[Module1::MeanRow][1], 5.25);
    QCOMPARE(storeData().gCount, 0);
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->count(), 0);
    QVERIFY(w->findChild<QPushButton*>("TTestButton")->isEnabled());
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "New data set....");
    QVERIFY(storeConsistent());

    // Joined, the first group must still fit a group's room: nothing is stored when it does not.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "2");
    // "1" plus 99 times ",1" makes exactly 100 values. With the two typed values the first group
    // would hold 102.
    QByteArray hundred = "full\n1";
    for (int i = 1; i < 100; ++i)
        hundred += ",1";
    importBytes(hundred + "\n");
    QCOMPARE(m_platform->takeMessages(), QStringList{"A group can hold at most 100 values"});
    // Still only the two groups from before, and both typed values stay pending.
    QCOMPARE(storeData().gGroupNumber, 3);
    QCOMPARE(storeData().gCount, 2);

    // A saved results file is restored exactly as written, so typed values are never mixed in.
    importBytes(kWorkedExample);
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"Store the values being typed before reopening a saved results file"});
    QCOMPARE(storeData().gGroupNumber, 3);
    QCOMPARE(storeData().gCount, 2);
    QCOMPARE(storeData().gTestCount, 0);
}

void TestImport::importSpecialFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("random device") << "/dev/urandom";
    QTest::newRow("folder") << "folder";
    QTest::newRow("socket") << "socket";
}

void TestImport::importSpecialFiles()
{
    QFETCH(QString, path);
    QString file = path;
    // -1 marks that no socket was made, so there is nothing to close after the import.
    int socketFd = -1;
    if (path == "pipe") {
        file = m_dir.filePath("pipe");
        // A named pipe with no writer.
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (path == "folder") {
        file = m_dir.filePath("folder");
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
    } else if (path == "socket") {
        file = m_dir.filePath("socket");
        // A Unix socket bound at a path in the test folder gives a file of the socket type.
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(file);
        // The address is zeroed, so a path shorter than `sun_path` keeps its terminating zero
        // after the copy.
        QVERIFY(native.size() < qsizetype(sizeof(address.sun_path)));
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    // Nobody writes to the pipe: a read would wait for ever.
    m_platform->openAnswers.enqueue(file);
    // The open dialog returns the queued path.
    m_app->FileImport_Action();
    // The socket is closed only after the import has looked at its file.
    if (socketFd >= 0) ::close(socketFd);
    // The message names the file by its last part only.
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"\"" + QFileInfo(file).fileName() +
                         "\" is not an ordinary file (it is a folder, a device, a pipe or a "
                         "socket) and was not read."});
    QCOMPARE(storeData().gGroupNumber, 1);
    QCOMPARE(storeData().gCount, 0);
}

void TestImport::importCancelled()
{
    // Groups far apart, so that the first block read holds only some of them.
    QByteArray file;
    // Each group is preceded by 10000 label lines, about 60 KB per group, so the file spans many
    // blocks of reading. The last label names each value.
    for (int g = 0; g < 40; ++g)
        file += QByteArray("label\n").repeated(10000) + QByteArray::number(g) + "\n";
    importBytes(file);
    QCOMPARE(storeData().gGroupNumber, 41);
    // More than one progress update shows that reading is reported block by block.
    QVERIFY(m_platform->progressUpdates > 1);
    QCOMPARE(m_platform->progressTexts.constLast(),
             "Importing \"file" + QString::number(m_files) + ".txt\"...");

    // A fresh program with no groups, for the cancelled run.
    resetProgram();
    m_app->start();
    m_platform->progressUpdates = 0;
    // The platform cancels at the first progress update.
    m_platform->cancelAtUpdate = 1;
    importBytes(file);
    // The groups read before the cancel are stored, but not all 40.
    QVERIFY2(storeData().gGroupNumber > 1 && storeData().gGroupNumber < 41,
             qPrintable(QString::number(storeData().gGroupNumber)));
    QCOMPARE(m_platform->progressUpdates, 1);
    // A cancel shows no message.
    QCOMPARE(m_platform->takeMessages(), QStringList());
    QVERIFY(storeConsistent());
}

void TestImport::importLimits_data()
{
    // typed is the number of values pending before the import. groups is the number of groups
    // expected to be stored.
    QTest::addColumn<int>("typed");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("message");
    QByteArray wide = "a\n1\nb\n";
    for (int i = 0; i < 150; ++i)
        wide += "1,";
    wide += "1\nc\n2\n";
    QTest::newRow("line of 151 values") << 0 << wide << 2
                                        << "A group can hold at most 100 values\n\nInput file "
                                           "incorrectly formatted\nLines not read: "
                                           "3-4.";
    // The values being typed are the start of the first group imported.
    QTest::newRow("typed values leave no room")
        << 98 << QByteArray("a\n1,2,3\n") << 0 << "A group can hold at most 100 values";
    // 97 pending plus 3 is exactly 100 and fits.
    QTest::newRow("97 values being typed") << 97 << QByteArray("a\n1,2,3\n") << 1 << "";
    QByteArray many;
    // 10000 pairs, of which only 100 groups are stored, with one message.
    for (int g = 0; g < 10000; ++g)
        many += "group\n" + QByteArray::number(g) + "\n";
    QTest::newRow("10000 groups") << 0 << many << 100 << "At most 100 groups can be stored";
    QTest::newRow("10000 groups while typing")
        << 1 << many << 100 << "At most 100 groups can be stored";
    // The message about the number of groups comes first, then the one about size, then the
    // refused lines.
    QTest::newRow("group over the limit, then 10000 groups")
        << 0 << "big\n" + QByteArray("1,").repeated(100) + "1\n" + many << 100
        << "At most 100 groups can be stored\n\nA group can hold at most 100 values\n\nInput "
           "file incorrectly formatted\nLines not read: 1-2.";
}

void TestImport::importLimits()
{
    QFETCH(int, typed);
    QFETCH(QByteArray, file);
    QFETCH(int, groups);
    QFETCH(QString, message);
    // Each pending value is added directly to the store, and each add must succeed.
    for (int i = 1; i <= typed; ++i)
        QVERIFY(programStore().addValue(i));
    importBytes(file);
    QCOMPARE(m_platform->takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(storeData().gGroupNumber, groups + 1);
    // Typed values went into the first group stored, or stay when none was.
    QCOMPARE(storeData().gCount, groups > 0 ? 0 : typed);
    QVERIFY(storeConsistent());
}

void TestImport::importUnreadableFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.txt"
                             << "\"missing.txt\" could not be opened: ";
    QTest::newRow("binary") << "binary"
                            << "\" is not a text file.";
}

void TestImport::importUnreadableFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // The length 7 keeps the zero byte, which a constructor from a C string would stop at.
    const QString file =
        path == "binary" ? writeFile(QByteArray("a\n1,2\0\n", 7)) : m_dir.filePath(path);
    m_platform->openAnswers.enqueue(file);
    m_app->FileImport_Action();
    const QStringList shown = m_platform->takeMessages();
    QCOMPARE(shown.size(), 1);
    // The check looks for part of the text: the missing file's message goes on after the colon,
    // and the binary file's starts with its name.
    QVERIFY2(shown[0].contains(message), qPrintable(shown[0]));
    QCOMPARE(storeData().gGroupNumber, 1);
    // An empty answer from the open dialog means cancel. It must show no message.
    m_platform->openAnswers.enqueue(QString()); // cancelled: nothing at all
    m_app->FileImport_Action();
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestImport::importMalformedFiles()
{
    // The fixed seed makes every run import the same bytes.
    m_platform->everyPreview = [](ImportPreview&) { return true; };
    QRandomGenerator random(20261213);
    const QByteArray alphabet = "0123456789.,-+eE \t\r\nab\xEF\xBB\xBF";
    for (int round = 0; round < 60; ++round) {
        QByteArray bytes;
        // Every tenth round writes 200000 bytes, the others fewer than 2000.
        const int length = round % 10 == 0 ? 200000 : int(random.bounded(2000));
        for (int i = 0; i < length; ++i)
            bytes += round % 3 == 0 ? char(random.bounded(256))
                                    : alphabet[int(random.bounded(alphabet.size()))];
        importBytes(bytes);
        QVERIFY2(storeConsistent(), qPrintable(QString::number(round)));
        m_platform->takeMessages(); // whatever the bytes earn; only the store matters here
        // Past 90 groups the program is restarted, so later rounds are not stopped by the limit of
        // 100 groups.
        if (storeData().gGroupNumber > 90) {
            stopProgram(m_platform, m_app);
            std::tie(m_platform, m_app) = startProgram(true);
            m_platform->everyPreview = [](ImportPreview&) { return true; };
        }
    }
    // 25,000,001 values on one line of about 50 MB. It is refused as too large a group, with its
    // label.
    importBytes("label\n" + QByteArray("1,").repeated(25'000'000) + "1\n"); // a 50 MB line
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"A group can hold at most 100 values\n\nInput file incorrectly "
                         "formatted\nLines not read: 1-2."});
    QVERIFY(storeConsistent());
    // A text of only tabs is reported as an empty file.
    QVERIFY(readImport(std::string(3'000'000, '\t'), 100, 100).report.emptyFile);
}

void TestImport::dropImports()
{
    const QString path = writeFile("data one\n3,4,5\ndata two\n4,5,6\n");
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A drag that carries a local file must be accepted by the window.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    // The two groups of the file make the group number 3. The third value of group 1 is 5, and the
    // first of group 2 is 4.
    QCOMPARE(storeData().gGroupNumber, 3);
    QCOMPARE(storeData().gStoredData[1][3], 5.0);
    QCOMPARE(storeData().gStoredData[2][1], 4.0);
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");

    QMimeData words;
    words.setText("not a file");
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &words, Qt::LeftButton,
                            Qt::NoModifier);
    // Events start accepted, so the flag is cleared first to see the window's own answer to plain
    // text.
    refused.setAccepted(false);
    QApplication::sendEvent(w, &refused);
    QVERIFY(!refused.isAccepted());
}

// Files named on the command line are imported in order; an option is refused.
void TestImport::fileArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A returned status means the program stops with it. -1 stands for no status, and then the
    // program starts.
    QTest::addColumn<int>("status"); // -1: the program starts
    QTest::addColumn<QStringList>("files");
    QTest::newRow("none") << QStringList{} << -1 << QStringList{};
    QTest::newRow("two files") << QStringList{"a.csv", "b.txt"} << -1
                               << QStringList{"a.csv", "b.txt"};
    QTest::newRow("an option") << QStringList{"a.csv", "--bogus"} << 2 << QStringList{};
    QTest::newRow("after --, anything is a file")
        << QStringList{"--", "-data.csv"} << -1 << QStringList{"-data.csv"};
    QTest::newRow("a lone minus is a file") << QStringList{"-"} << -1 << QStringList{"-"};
}

void TestImport::fileArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, files);
    // The program name comes first, as in argv. The strings stay alive while argv points into
    // them.
    std::vector<std::string> strings{"varimox"};
    for (const QString& a : arguments)
        strings.push_back(a.toStdString());
    std::vector<const char*> argv;
    for (const std::string& a : strings)
        argv.push_back(a.c_str());
    std::ostringstream err;
    std::vector<std::string> taken;
    const std::optional<int> result =
        StartUp::takeFileArguments(int(argv.size()), argv.data(), err, taken);
    // No value from `takeFileArguments` is turned into -1.
    QCOMPARE(result.value_or(-1), status);
    QStringList got;
    for (const std::string& f : taken)
        got << QString::fromStdString(f);
    // The files are compared only when the program would start.
    if (status < 0) QCOMPARE(got, files);
    // Something is written to the error stream exactly when a status is returned.
    QCOMPARE(err.str().empty(), status < 0);
}

void TestImport::resultsRoundTrip()
{
    // Groups with awkward texts, typed and tested through the windows, then saved.
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    // setText sets the text directly, so exponents and long fractions reach the group as written.
    for (const char* value : {"0.1", "1e-7", "-3.25", "123456789.123", "0.30000000000000004"}) {
        w->findChild<NumbersOnlyEditField*>("dataEntry")
            ->setText(value); // pasted: a typed 'e' is refused
        QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
    }
    // An empty line ends the group. These values form group 3, and 42 forms group 4.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "42");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    // Four tests, with 1 and 2 tested twice, so a repeated pair is saved and restored too.
    for (const auto& [first, second] : {std::pair{"1", "2"}, {"3", "1"}, {"2", "3"}, {"1", "2"}}) {
        t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->setText(first);
        t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText(second);
        QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    }
    QCOMPARE(storeData().gTestCount, 4);
    const QString first = m_dir.filePath("first.txt");
    m_platform->saveAnswers.enqueue(first);
    m_app->FileSaveasText_Action();
    const QByteArray saved = readAll(first);
    // The saved results file starts with the heading of group 1.
    QVERIFY(saved.startsWith("Group number 1\n"));

    // A fresh program reopens it and saves it again.
    stopProgram(m_platform, m_app);
    std::tie(m_platform, m_app) = startProgram(true);
    importBytes(saved);
    QCOMPARE(m_platform->takeMessages(), QStringList());
    // Four groups and four tests are restored, and the value with 17 significant digits comes back
    // exactly.
    QCOMPARE(storeData().gGroupNumber, 5);
    QCOMPARE(storeData().gTestCount, 4);
    QCOMPARE(storeData().gStoredData[3][5], 0.30000000000000004);
    const QString second = m_dir.filePath("second.txt");
    m_platform->saveAnswers.enqueue(second);
    m_app->FileSaveasText_Action();
    // Saving again after the import gives the same bytes as the first save.
    QCOMPARE(readAll(second), saved);
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
