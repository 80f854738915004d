// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/DesignDetails.h"
#include "store/CalculateT.h"
#include "windows/DocumentWindow.h"

class DetailsChart;
class NumbersOnlyEditField;
class QComboBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QPushButton;

// A t-test shown in full: both groups, the variance check, both tests with exact P
// values, the difference of means and Hedges' g with their intervals, and a chart of the data.
class TestDetailsWindow : public DocumentWindow {
    Q_OBJECT
public:
    TestDetailsWindow();

    void Event_Open();
    // Shows a t-test as it was run, in the design, alternative and confidence chosen: with the
    // defaults (independent groups, two-sided, 95%) nothing is computed again.
    void showTest(const TestRun& run);
    QString text() const;

    QLabel* DetailsText;
    DetailsChart* Chart;
    QComboBox* ErrorBarChoice;   // SD, SEM, 95% CI
    QComboBox* AxisChoice;       // from zero, fitted
    QComboBox* ComparisonChoice; // P value, asterisks
    QLineEdit* TitleField;
    // The figure for a journal: the y axis's label, the width, colours or greys, the groups
    // alone or with the difference of means beside them.
    QLineEdit* AxisLabelField;
    QComboBox* SizeChoice;   // Screen, single column, 1.5 columns, double column
    QComboBox* ColourChoice; // Colour, Greyscale
    QComboBox* ShowChoice;   // Groups, Groups and difference
    QPushButton* CopyButton;
    QPushButton* CopySentenceButton;
    QPushButton* CopyChartButton;
    QPushButton* SaveButton;
    // How the groups are tested: their own row of choices.
    QComboBox* DesignChoice;              // Independent groups, Paired, One sample
    QComboBox* AlternativeChoice;         // Two-sided, First greater, First less
    QComboBox* ConfidenceChoice;          // 90%, 95%, 99%
    NumbersOnlyEditField* TestValueField; // for One sample

    // The chart alone, black on white, at the size it has on the saved page: as SVG, and as a
    // picture of that many dots per inch.
    QByteArray chartSvg() const;
    QImage chartImage(double dotsPerInch) const;
    // The result as a journal prints it, plain and HTML.
    QString sentence() const;

private:
    // The details again in the choices made: text, table, chart and marks.
    void updateDesign();
    void updateChart();
    void updateMarks();
    void updateStyle();
    void CopyButton_Action();
    void CopySentenceButton_Action();
    void CopyChartButton_Action();
    void SaveButton_Action();
    // One page of the details and the chart, as PDF or PNG.
    bool writePdf(QIODevice& device) const;
    bool writePng(QIODevice& device) const;
    // The chart alone at the figure's width, as PDF.
    bool writeFigurePdf(QIODevice& device) const;

    TestRun m_run;
    QString m_text;
    QString m_html;
    // The groups' details in the alternative and confidence chosen, and the design's.
    TestDetails m_groups;
    DesignDetails m_design;
};
