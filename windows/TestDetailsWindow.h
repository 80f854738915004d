// SPDX-License-Identifier: GPL-3.0-or-later
// The window of a t-test shown in full, in the design, alternative and confidence chosen, with
// its chart in the figure's style.
#pragma once

#include "stats/DesignDetails.h"
#include "store/CalculateT.h"
#include "windows/DocumentWindow.h"

struct ChartFigure;
class DetailsChart;
class FigureControls;
class NumbersOnlyEditField;
class QComboBox;
class QLabel;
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
    // The result as a journal prints it, plain.
    QString sentence() const;
    // The chart alone, black on white, at the figure's size: as SVG, and as a picture of that
    // many dots per inch.
    QByteArray chartSvg() const;
    QImage chartImage(double dotsPerInch) const;

private:
    // The details again in the choices made: text, table and chart.
    void updateDesign();
    // The chart, its marks and its style in the choices made; the choices that mean nothing for
    // the design's chart disabled.
    void updateFigure();
    void updateGroupsChart();
    ChartFigure figure() const;
    void CopyButton_Action();
    void CopySentenceButton_Action();
    void CopyChartButton_Action();
    void SaveButton_Action();

    QLabel* DetailsText;
    DetailsChart* Chart;
    FigureControls* Figure;
    QPushButton* CopyButton;
    QPushButton* CopySentenceButton;
    QPushButton* CopyChartButton;
    QPushButton* SaveButton;
    // How the groups are tested: their own row of choices.
    QComboBox* DesignChoice;              // Independent groups, Paired, One sample
    QComboBox* AlternativeChoice;         // Two-sided, First greater, First less
    QComboBox* ConfidenceChoice;          // 90%, 95%, 99%
    NumbersOnlyEditField* TestValueField; // for One sample

    TestRun m_run;
    QString m_text;
    QString m_html;
    // The groups' details in the alternative and confidence chosen, and the design's.
    TestDetails m_groups;
    DesignDetails m_design;
};
