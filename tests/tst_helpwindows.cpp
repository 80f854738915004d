// SPDX-License-Identifier: GPL-3.0-or-later
// The help and About windows: one instance each, their places, texts and pictures; the test
// details and the comparison of groups explained line by line.
#include "app/App.h"
#include "app/HelpWindows.h"
#include "app/Menu.h"
#include "app/Pictures.h"
#include "stats/DesignDetails.h"
#include "stats/GroupComparison.h"
#include "stats/TestDetails.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "windows/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>

#include <span>
#include <vector>

class TestHelpWindows : public ProgramSuite {
    Q_OBJECT
public:
    TestHelpWindows()
        : ProgramSuite(true)
    {
    }

private slots:
    void commandsOpenOneWindow_data();
    void commandsOpenOneWindow();
    void placement();
    void pictures();
    void studentTexts();
    void studentAnchors();
    void guideNamesWhatTheProgramDoes();
    void detailsExplainedNamesEveryLine();
    void detailsExplainedNamesEveryDesignLine();
    void groupsExplainedNamesEveryLine();

private:
    template <class W> int openCount();
};

template <class W> int TestHelpWindows::openCount()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<W*>(w) && w->isVisible();
    return count;
}

void TestHelpWindows::commandsOpenOneWindow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::newRow("guide") << "HelpUsingVarimo"
                           << "Using Varimo";
    QTest::newRow("t-test") << "HelpStudentsttest"
                            << "Student's t-test";
    QTest::newRow("details") << "HelpTestDetails"
                             << "Test Details Explained";
    QTest::newRow("groups") << "HelpComparingGroups"
                            << "Comparing Groups Explained";
    QTest::newRow("about") << "AppleAbout"
                           << "About VarimoX";
}

void TestHelpWindows::commandsOpenOneWindow()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QAction* command = m_app->menu().entry(entry);
    m_app->menu().enableMenuItems();
    command->trigger();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) window = w;
    QVERIFY(window);
    // From the help window itself, the command brings the same window forward.
    QApplication::setActiveWindow(window);
    command->trigger();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += w->isVisible() && w->windowTitle() == title;
    QCOMPARE(windows, 1);
    // Escape and Ctrl+W close it, as the close button does.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    command->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) window = w;
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
    // Closing destroys it; the next use opens a new one.
    command->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) window = w;
    window->close();
    command->trigger();
    QCOMPARE(openCount<UsingVarimoWindow>() + openCount<StudentWindow>() +
                 openCount<DetailsHelpWindow>() + openCount<ComparingGroupsHelpWindow>() +
                 openCount<AboutWindow>(),
             1);
}

void TestHelpWindows::placement()
{
    m_platform->screen = {1440, 900};
    AboutWindow* about = showInstance<AboutWindow>();
    QCOMPARE(QRect(about->pos(), about->contentSize()), QRect(579, 363, 282, 214));
    QCOMPARE(about->Licence->text(),
             "VarimoX 1.6 is free software under the GNU General Public License, version 3 or "
             "later.");
    // Too wide for this screen: moved onto it and made narrower, the guide wraps its text. The
    // test platform's frame is 2 pixels wide.
    UsingVarimoWindow* guide = showInstance<UsingVarimoWindow>();
    QCOMPARE(QRect(guide->pos(), guide->contentSize()), QRect(0, 50, 1436, 685));
    StudentWindow* student = showInstance<StudentWindow>();
    QCOMPARE(student->contentSize(), QSize(1436, 620));
    guide->close();
    student->close();
    m_platform->screen = {1680, 1050};
    guide = showInstance<UsingVarimoWindow>();
    QCOMPARE(QRect(guide->pos(), guide->contentSize()), QRect(150, 50, 1490, 685));
    student = showInstance<StudentWindow>();
    QCOMPARE(student->contentSize(), QSize(1450, 620));
}

void TestHelpWindows::pictures()
{
    QCOMPARE(Pictures::formula1().size(), QSize(1183, 123));
    QCOMPARE(Pictures::Splash().size(), QSize(282, 174));
    const int reads = Pictures::reads();
    StudentWindow* student = showInstance<StudentWindow>();
    QCOMPARE(student->ImageWell1->picture().deviceIndependentSize(), QSizeF(1183, 123));
    student->close();
    showInstance<StudentWindow>();
    showInstance<AboutWindow>();
    QCOMPARE(Pictures::reads(), reads);
}

void TestHelpWindows::studentTexts()
{
    StudentWindow* s = showInstance<StudentWindow>();
    QCOMPARE(s->StaticText1->text(),
             "Student's t-test is a statistical test for determining whether the means of two "
             "independent samples are sufficently different to conclude that the samples are "
             "drawn from different populations. The test determines the probability that the "
             "observed difference between two mean values could have arisen by chance. A "
             "probability of <0.05  is regarded as evidence for a statistically significant "
             "difference. \nThe test assumes that the two samples are drawn from populations that "
             "are normally distributed and have the same variance.");
    QCOMPARE(s->StaticText2->text(),
             "If two samples have means, standard deviations and numbers of observations of mean1, "
             "SD1, n1 and mean2, SD2 and n2, respectively then t is calculated as follows:-");
    QVERIFY(s->StaticText3->text().startsWith(
        "Note that Varimo, for convenience, allows you to perform multiple t-tests on as many "
        "groups as you wish. However this is not recommended statistical practice. Instead, where "
        "you have multiple comparisons to make you should carry out Analysis of Variance. \n\n"));
    QVERIFY(s->StaticText3->text().contains("Biostatistical Analysis"));
}

void TestHelpWindows::studentAnchors()
{
    m_platform->screen = {1680, 1050};
    StudentWindow* s = showInstance<StudentWindow>();
    s->resize(s->width() + 100, s->height() + 40);
    QCOMPARE(s->StaticText1->geometry(), QRect(28, 14, 1502, 150));
    QCOMPARE(s->ImageWell1->geometry(), QRect(133, 180, 1283, 163));
    QCOMPARE(s->StaticText2->geometry(), QRect(28, 126, 667, 56));
    QCOMPARE(s->StaticText3->geometry(), QRect(28, 357, 649, 202));
}

void TestHelpWindows::guideNamesWhatTheProgramDoes()
{
    const QStringList paragraphs = UsingVarimoWindow::guideText().split(QString(2, QChar(13)));
    QCOMPARE(paragraphs.size(), 5);
    for (const char* phrase :
         {"Return", "Data summary", "scientific", "t-test button", "F-test", "More data",
          "commas or by tabs", "3,4,5", "SEM Entry", "Tab", "marks the current choice", "PDF",
          "ten characters", "Lines above the header", "header cell", "naming that cell",
          "group codes", "Test Results", "a pair tested again counting once"})
        QVERIFY2(UsingVarimoWindow::guideText().contains(phrase), phrase);
}

// Every line the details show is explained under its own name, so a line added to the details
// without a word here fails.
void TestHelpWindows::detailsExplainedNamesEveryLine()
{
    const std::vector<double> one = {1, 5, 5, 5, 7};
    const std::vector<double> two = {4, 8, 8, 8, 12};
    const TestDetails d =
        testDetails(4.6, 8, 2.1908902300206643, 2.8284271247461903, 5, 5, GroupValues{one, two});
    const QStringList lines =
        QString::fromStdString(detailsText(d, 1, 2)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 16);

    m_platform->screen = {1024, 768};
    m_app->menu().enableMenuItems();
    m_app->menu().HelpTestDetails()->trigger();
    DetailsHelpWindow* help = openInstance<DetailsHelpWindow>();
    QVERIFY(help);
    QVERIFY(QRect(0, 0, 1024, 768).contains(help->geometry()));
    const QString text = help->Text->toPlainText();
    QStringList headings;
    for (const auto& [heading, paragraph] : DetailsHelpWindow::sections()) {
        QVERIFY2(text.contains(heading + "\n" + paragraph.left(40)), qPrintable(heading));
        headings << heading;
    }
    for (const QString& line : lines) {
        // A line's name ends where its first value or its first colon begins; each has a
        // section of its own, not merely a mention.
        qsizetype end = line.size();
        for (const char* after : {" = ", ": "})
            if (const qsizetype at = line.indexOf(after); at >= 0) end = std::min(end, at);
        const QString name = line.left(end);
        QVERIFY2(!headings.filter(name).isEmpty(), qPrintable(name));
    }
    // When the rank test suits the data better, and why Welch's test is shown too.
    for (const char* phrase :
         {"Shapiro-Wilk's P is below 0.05 in a small group", "clear outliers", "ordinal",
          "Delacre, Lakens and Leys 2017", "Ruxton 2006", "1/3", "3 to 10", "10 to 30",
          "r = sqrt(2)/2 = 0.7071", "both tails of the test"})
        QVERIFY2(text.contains(phrase), phrase);
}

// The same for the paired and the one-sample details, and the help says when a design is paired
// and why a one-sided test is chosen first.
void TestHelpWindows::detailsExplainedNamesEveryDesignLine()
{
    const std::vector<double> one = {1, 5, 5, 5, 7, 2};
    const std::vector<double> two = {4, 8, 8, 8, 12, 1};
    const TestDetails d = testDetails(25.0 / 6, 41.0 / 6, 2.1369760566432809, 3.9200340134578768, 6,
                                      6, GroupValues{one, two});
    QStringList lines;
    for (const Design design : {Design::Paired, Design::OneSample}) {
        const DesignDetails details = designDetails(design, d, GroupValues{one, two}, 2.5, {});
        lines << QString::fromStdString(designText(details, d, 1, 2))
                     .split('\n', Qt::SkipEmptyParts)
                     .mid(2);
    }
    QCOMPARE(lines.size(), 9 + 2 * 8 + 1);
    QStringList headings;
    for (const auto& [heading, paragraph] : DetailsHelpWindow::sections())
        headings << heading;
    for (const QString& line : lines) {
        qsizetype end = line.size();
        for (const char* after : {" = ", ": "})
            if (const qsizetype at = line.indexOf(after); at >= 0) end = std::min(end, at);
        QString name = line.left(end);
        // A one-sample line names its group and the test value.
        if (name.startsWith("One-sample t (")) name = "One-sample t";
        if (name == "Mean - 2.5") name = "Mean - test value";
        QVERIFY2(!headings.filter(name).isEmpty(), qPrintable(name));
    }
    QString text;
    for (const auto& [heading, paragraph] : DetailsHelpWindow::sections())
        text += heading + '\n' + paragraph + '\n';
    for (const char* phrase :
         {"the same subject measured twice", "chosen before the data are seen",
          "doubles the rate of false findings", "If the values are paired, choose Design: Paired."})
        QVERIFY2(text.contains(phrase), phrase);
}

// Every line the comparison of groups writes, defined or said undefined, begins with the heading
// of a section of its own; the pairs' lines belong to the section of the line above them.
void TestHelpWindows::groupsExplainedNamesEveryLine()
{
    using Values = std::vector<std::vector<double>>;
    // R's PlantGrowth, where every line has its numbers; groups without spread or without values,
    // where lines say why they are undefined; a value far out, where the rank test disagrees.
    const std::vector<Values> sets = {
        {{4.17, 5.58, 5.18, 6.11, 4.5, 4.61, 5.17, 4.53, 5.33, 5.14},
         {4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69},
         {6.31, 5.12, 5.54, 5.5, 5.37, 5.29, 4.92, 6.15, 5.8, 5.26}},
        {{1, 1}, {2, 2}, {3, 3}},
        {{}, {1, 2, 3}, {4, 5, 7}},
        {{5, 5, 5}, {1, 2, 4}, {2, 3, 9}},
        {{4, 4, 4}, {4, 4}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 200}}};
    QStringList lines;
    for (const Values& values : sets) {
        const std::vector<std::span<const double>> spans(values.begin(), values.end());
        std::vector<ComparedGroup> named;
        for (std::size_t i = 0; i < values.size(); ++i)
            named.push_back({"G" + std::to_string(i + 1), values[i]});
        lines << QString::fromStdString(comparisonText(compareGroups(spans), named)).split('\n');
    }
    // Twelve lines, and three for each pair: four sets of three groups and two of two.
    QCOMPARE(lines.size(), 4 * (12 + 3 * 3) + 2 * (12 + 3 * 1));

    m_platform->screen = {1024, 768};
    m_app->menu().enableMenuItems();
    m_app->menu().HelpComparingGroups()->trigger();
    ComparingGroupsHelpWindow* help = openInstance<ComparingGroupsHelpWindow>();
    QVERIFY(help);
    QVERIFY(QRect(0, 0, 1024, 768).contains(help->geometry()));
    const QString text = help->Text->toPlainText();
    QStringList headings;
    for (const auto& [heading, paragraph] : ComparingGroupsHelpWindow::sections()) {
        QVERIFY2(text.contains(heading + "\n" + paragraph.left(40)), qPrintable(heading));
        headings << heading;
    }
    QStringList explained;
    for (const QString& line : lines) {
        if (line.startsWith("  ")) continue;
        // The heading is the whole of the line's name: it ends the line or a word of it.
        QString found;
        for (const QString& h : headings)
            if (line.startsWith(h) && (line.size() == h.size() || !line[h.size()].isLetter()))
                found = h;
        QVERIFY2(!found.isEmpty(), qPrintable(line));
        if (!explained.contains(found)) explained << found;
    }
    // Every section but the opening one explains a line.
    QCOMPARE(explained.size(), headings.size() - 1);
    // When to prefer which test, and why the pairwise tests replace many t-tests.
    for (const char* phrase :
         {"many t-tests between pairs find a difference by chance", "Prefer it, and Games-Howell",
          "Prefer it, and Dunn", "the pairwise test to prefer by default",
          "groups sharing a letter do not differ at the 5 % level"})
        QVERIFY2(text.contains(phrase), phrase);
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
