// SPDX-License-Identifier: GPL-3.0-or-later
// The figure's choices in every chart: the saved SVG of the paired, one-sample and several
// groups' charts at each journal width (text 7 to 9 pt, lines 0.5 pt or more, minus signs U+2212,
// the axis label, n under each name); greys alone in greyscale; a choice that means nothing for
// a design disabled with the reason, every other one changing the chart; the Compare groups
// window's choices in its saved file.
#include "app/App.h"
#include "app/Menu.h"
#include "commands/TestCommand.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/SvgFigure.h"
#include "tests/TestSupport.h"
#include "windows/CompareGroupsWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TestDetailsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Each test fills the program store, opens a chart window through openChart, sets its choices
// there and checks the file that saved writes into m_dir.
class TestFigures : public ProgramSuite {
    Q_OBJECT
public:
    TestFigures()
        : ProgramSuite(true)
    {
    }

private slots:
    void journalWidths_data();
    void journalWidths();
    void greyscale_data();
    void greyscale();
    void choicesFollowTheDesign_data();
    void choicesFollowTheDesign();
    void groupsChoicesReachTheFile_data();
    void groupsChoicesReachTheFile();

private:
    // The chart of that kind ("paired", "one sample", "groups") in its window, over groups given
    // (the first two in the details).
    QWidget* openChart(const QString& kind, const QList<QList<double>>& groups);
    // Saves the chart of window as the given MIME type into m_dir under name and returns the
    // file's bytes, or an empty array when no file could be read back.
    QByteArray saved(QWidget* window, const QString& type, const QString& name);

    // Scratch folder for every figure the suite saves; the same names are reused by later rows.
    QTemporaryDir m_dir;
};

namespace {

// All negative, so that every tick of a fitted axis and the paired difference carry minus signs.
const QList<QList<double>> kNegative{{-12, -15, -9, -11}, {-2, -3, -1, -4}, {-6, -7, -5, -8}};

} // namespace

QWidget* TestFigures::openChart(const QString& kind, const QList<QList<double>>& groups)
{
    // Each group is appended to the store in the order given, so the first two become groups 1 and
    // 2, which the details rerun.
    DataStore& store = programStore();
    for (const QList<double>& g : groups)
        storeGroup(store, g);
    // The groups chart comes from the Compare groups window, opened through its menu entry; the
    // test value and design below are set only for the details window.
    if (kind == "groups") {
        m_app->menu().OptionsCompareGroups()->trigger();
        return openInstance<CompareGroupsWindow>();
    }
    TestDetailsWindow* d = m_app->detailsWindow();
    // Reruns the stored test between groups 1 and 2 and shows it in the details; the result of
    // rerunStored is dereferenced without a check.
    d->showTest(*TestCommand::rerunStored(store, 1, 2));
    // The one-sample legend expected below shows this value as "−5", with the minus sign U+2212.
    control<QLineEdit>(d, "TestValueField")->setText("-5");
    // Design index: "independent" gives 0, "paired" 1, and any other kind, "one sample" included,
    // 2.
    control<QComboBox>(d, "DesignChoice")
        ->setCurrentIndex(kind == "independent" ? 0
                          : kind == "paired"    ? 1
                                                : 2);
    return d;
}

QByteArray TestFigures::saved(QWidget* window, const QString& type, const QString& name)
{
    // The fake platform answers the next save dialog with this type and path; both are queued
    // before the click, since the file is read as soon as the click returns.
    m_platform->saveType = type;
    m_platform->saveAnswers.enqueue(m_dir.filePath(name));
    QTest::mouseClick(control<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    QFile file(m_dir.filePath(name));
    // An empty array stands for a save that wrote nothing, so the checks on the parsed figure
    // fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFigures::journalWidths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("mm");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QStringList>("texts");
    // The paired legend in the wording that fits: shorter in a single column.
    const QString difference = "mean difference (first \u2212 second) with 95% CI";
    const QStringList oneSample{"Values and means; dashed: the test value \u22125"};
    const QStringList groups{"Mean with SD", "Group 3"};
    // SizeChoice indexes 1, 2 and 3 give widths of 85, 114 and 174 mm; each width adds a paired
    // row, a one-sample row and a groups row.
    for (const auto& [size, mm, name] : {std::tuple{1, 85.0, "single column"},
                                         {2, 114.0, "1.5 columns"},
                                         {3, 174.0, "double column"}}) {
        QTest::addRow("paired, %s", name)
            << "paired" << size << mm << 2
            << QStringList{"Difference", (size == 1 ? "Pairs; " : "Pairs joined; ") + difference};
        QTest::addRow("one sample, %s", name) << "one sample" << size << mm << 2 << oneSample;
        // The groups chart gets all three kNegative groups, the other two kinds only the first
        // two.
        QTest::addRow("groups, %s", name) << "groups" << size << mm << 3 << groups;
    }
}

void TestFigures::journalWidths()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(double, mm);
    QFETCH(int, groups);
    QFETCH(QStringList, texts);
    // mid(0, groups) keeps the first 2 or 3 groups, so the count of "n = 4" below equals groups.
    QWidget* w = openChart(kind, kNegative.mid(0, groups));
    control<QComboBox>(w, "SizeChoice")->setCurrentIndex(size);
    control<QComboBox>(w, "AxisChoice")->setCurrentIndex(1); // fitted: every tick negative
    // ShowChoice is set only when the window has one and it is enabled for the design.
    if (auto* show = w->findChild<QComboBox*>("ShowChoice"); show && show->isEnabled())
        show->setCurrentIndex(1);
    control<QLineEdit>(w, "AxisLabelField")->setText("Change (mm)");

    const SvgFigure svg = svgFigure(saved(w, "image/svg+xml", "figure.svg"));
    QCOMPARE(svg.error, QString());
    // The SVG width in mm must match the column width within 0.001 mm; the width text is printed
    // on failure.
    QVERIFY2(std::abs(svg.widthMm() - mm) < 0.001, qPrintable(svg.width));
    // pointsPerUnit converts SVG units to points, so a font of f units passes only when 7 ≤ f·pt ≤
    // 9, and a stroke of s units only when s·pt ≥ 0.5.
    const double pt = svg.pointsPerUnit();
    // With empty lists the loops below would pass without checking anything, so at least one font
    // size and one stroke width must be present.
    QVERIFY(!svg.fontSizes.isEmpty() && !svg.strokeWidths.isEmpty());
    for (const double f : svg.fontSizes)
        QVERIFY2(f * pt >= 7 && f * pt <= 9, qPrintable(QString::number(f * pt)));
    for (const double s : svg.strokeWidths)
        QVERIFY2(s * pt >= 0.5, qPrintable(QString::number(s * pt)));
    for (const QString& family : svg.fontFamilies)
        QVERIFY2(family.endsWith(", sans-serif"), qPrintable(family));
    // No text may contain an ASCII hyphen-minus.
    QCOMPARE(svg.hyphenMinus(), QStringList());
    // At least two texts must be a U+2212 followed only by digits or dots, such as a negative tick
    // label "−10".
    QVERIFY2(svg.texts.filter(QRegularExpression("^\u2212[0-9.]+$")).size() >= 2,
             qPrintable(svg.texts.join('|')));
    QCOMPARE(svg.texts.count("Change (mm)"), 1);
    // Each kNegative group holds four values, so there is one "n = 4" per group: 2 for paired and
    // one sample, 3 for groups.
    QCOMPARE(svg.texts.count("n = 4"), groups);
    for (const QString& text : texts)
        QVERIFY2(svg.texts.contains(text), qPrintable(text + ": " + svg.texts.join('|')));
    // Nothing may have been reported to the user while saving.
    QCOMPARE(m_platform->takeMessages(), QStringList());
}

void TestFigures::greyscale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("paired with the difference") << "paired";
    QTest::newRow("one sample") << "one sample";
    QTest::newRow("several groups") << "groups";
}

// Greyscale: every pixel of the saved picture grey, and the chart drawn.
void TestFigures::greyscale()
{
    QFETCH(QString, kind);
    QWidget* w = openChart(kind, kNegative);
    // Index 1 is the single column, 85 mm wide.
    control<QComboBox>(w, "SizeChoice")->setCurrentIndex(1);
    control<QComboBox>(w, "ColourChoice")->setCurrentIndex(1);
    if (auto* show = w->findChild<QComboBox*>("ShowChoice"); show && show->isEnabled())
        show->setCurrentIndex(1);
    const QImage image = QImage::fromData(saved(w, "image/png;dpi=300", "grey.png"));
    // At 300 dpi, 85 mm is 85 / 25.4 × 300 ≈ 3346.46 px, rounded to 3346.
    QCOMPARE(image.width(), int(std::lround(85 / 25.4 * 300)));
    qsizetype dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel whose red, green and blue differ ends the test at once, naming its
            // coordinates and colour.
            if (c.red() != c.green() || c.green() != c.blue())
                QFAIL(qPrintable(QString("%1, %2: %3").arg(x).arg(y).arg(c.name())));
            // A level below 200 counts as a drawn pixel.
            dark += c.red() < 200;
        }
    // More than 2000 drawn pixels, so an all-white picture fails even though it is grey.
    QVERIFY(dark > 2000);
}

void TestFigures::choicesFollowTheDesign_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("independent groups") << "independent" << QStringList{};
    // Independent groups leave every choice enabled; paired disables the error bars and the
    // comparison, and one sample also disables ShowChoice.
    QTest::newRow("paired") << "paired" << QStringList{"ErrorBarChoice", "ComparisonChoice"};
    QTest::newRow("one sample") << "one sample"
                                << QStringList{"ErrorBarChoice", "ComparisonChoice", "ShowChoice"};
}

// Each choice either changes the design's chart or is disabled, its tooltip saying why.
void TestFigures::choicesFollowTheDesign()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, disabled);
    // Far from zero, so that an axis from zero differs from a fitted one.
    auto* d = static_cast<TestDetailsWindow*>(
        openChart(kind, {{-32, -35, -29, -31}, {-22, -23, -21, -24}}));
    control<QLineEdit>(d, "TestValueField")->setText("-25");
    for (const char* name : {"ErrorBarChoice", "AxisChoice", "ComparisonChoice", "TitleField",
                             "AxisLabelField", "SizeChoice", "ColourChoice", "ShowChoice"}) {
        QWidget* choice = control(d, name);
        // Whether a choice should be enabled comes from the row's disabled list.
        const bool enabled = !disabled.contains(name);
        QCOMPARE(choice->isEnabled(), enabled);
        // A disabled choice must carry a tooltip with the reason, and an enabled one none.
        QCOMPARE(choice->toolTip().isEmpty(), enabled);
        if (!enabled) continue;
        // The chart's SVG before the change, to compare with the SVG after it.
        const QByteArray before = d->chartSvg();
        if (auto* combo = qobject_cast<QComboBox*>(choice))
            combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
        else
            static_cast<QLineEdit*>(choice)->setText("Change (mm)");
        // The SVG must differ after each enabled choice changes; the choice's name is printed on
        // failure.
        QVERIFY2(d->chartSvg() != before, name);
    }
}

void TestFigures::groupsChoicesReachTheFile_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("value"); // an index for a list, else the text typed
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<double>("mm");
    // Expected width in the rows that leave SizeChoice at its starting index.
    const double screen = 189.7;
    QTest::newRow("SEM") << "ErrorBarChoice"
                         << "1"
                         << "Mean with SEM"
                         << "Mean with SD" << screen;
    QTest::newRow("95% CI") << "ErrorBarChoice"
                            << "2"
                            << "Mean with 95% CI"
                            << "Mean with SD" << screen;
    // With values from 21 to 33, a fitted axis shows a "25" tick and no "0".
    QTest::newRow("fitted") << "AxisChoice"
                            << "1"
                            << "25"
                            << "0" << screen;
    QTest::newRow("title") << "TitleField"
                           << "Yield of three feeds"
                           << "Yield of three feeds"
                           << "" << screen;
    QTest::newRow("axis label") << "AxisLabelField"
                                << "Weight (g)"
                                << "Weight (g)"
                                << "" << screen;
    // Width 174 mm; "Mean with SD" is expected both before and after, and nothing has to
    // disappear.
    QTest::newRow("double column") << "SizeChoice"
                                   << "3"
                                   << "Mean with SD"
                                   << "" << 174.0;
}

void TestFigures::groupsChoicesReachTheFile()
{
    QFETCH(QString, choice);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, gone);
    QFETCH(double, mm);
    // Far from zero, so that a fitted axis leaves 0 out.
    QWidget* w = openChart("groups", {{21, 24, 22, 25}, {30, 33, 31, 29}, {26, 27, 25, 28}});
    const SvgFigure before = svgFigure(saved(w, "image/svg+xml", "before.svg"));
    // The text that should disappear must be there first, so its absence later shows that the
    // choice removed it.
    if (!gone.isEmpty()) QVERIFY(before.texts.contains(gone));
    // The expected text must be new, except "Mean with SD", which is already in the chart before
    // any change.
    QVERIFY(!before.texts.contains(shown) || shown == "Mean with SD");
    // A list is found by name and set to the index held in value; any other choice is a line edit
    // that gets value as its text.
    if (auto* combo = w->findChild<QComboBox*>(choice))
        combo->setCurrentIndex(value.toInt());
    else
        control<QLineEdit>(w, qPrintable(choice))->setText(value);
    const SvgFigure svg = svgFigure(saved(w, "image/svg+xml", "after.svg"));
    QVERIFY2(svg.texts.contains(shown), qPrintable(svg.texts.join('|')));
    if (!gone.isEmpty()) QVERIFY2(!svg.texts.contains(gone), qPrintable(svg.texts.join('|')));
    // Looser, 0.1 mm tolerance here than in journalWidths.
    QVERIFY2(std::abs(svg.widthMm() - mm) < 0.1, qPrintable(svg.width));
    // Three groups of four values each, so three "n = 4".
    QCOMPARE(svg.texts.count("n = 4"), 3);
    QCOMPARE(m_platform->takeMessages(), QStringList());
}

QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
