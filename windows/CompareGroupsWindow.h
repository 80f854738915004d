// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare groups window: the analysis of the checked stored groups, their chart in the
// figure's style, and their copies.
#pragma once

#include "windows/DocumentWindow.h"

#include <QFutureWatcher>

#include <string>
#include <vector>

struct ChartFigure;
class DataStore;
class FigureControls;
class GroupsChart;
class QLabel;
class QListWidget;
class QPushButton;

// The comparison of the checked stored groups: one-way and Welch's ANOVA, the checks of their
// assumptions, Kruskal-Wallis, the Bayes factor and the pairwise comparisons, with a chart of
// the groups and their compact letters. Redone as the checks change; many groups are computed
// away from the window's thread, so that it keeps answering.
class CompareGroupsWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit CompareGroupsWindow(DataStore& store);
    ~CompareGroupsWindow() override;

    void Event_Open();
    // Checks exactly the groups given (all when empty).
    void checkGroups(const std::vector<std::int64_t>& groups);
    QString text() const;
    QString html() const;
    // The result as a journal prints it, for the test the conclusion names; empty below 2 groups.
    QString sentence() const;
    // True while an analysis is being computed.
    bool busy() const;
    // The chart alone, black on white, at the figure's size: as SVG, and as a picture of that
    // many dots per inch.
    QByteArray chartSvg() const;
    QImage chartImage(double dotsPerInch) const;

private:
    struct Outcome {
        std::string text, html;
        std::string sentence, sentenceHtml;
        std::vector<std::string> letters;
    };
    void fillList();
    void analyse();
    void showOutcome(const Outcome& outcome);
    // The chart of the groups shown, in the figure's choices.
    void updateChart();
    ChartFigure figure() const;
    void CopyButton_Action();
    void CopySentenceButton_Action();
    void CopyChartButton_Action();
    void SaveButton_Action();

    QListWidget* GroupList;
    QLabel* AnalysisText;
    GroupsChart* Chart;
    FigureControls* Figure;
    QPushButton* CopyButton;
    QPushButton* CopySentenceButton;
    QPushButton* CopyChartButton;
    QPushButton* SaveButton;

    DataStore& m_store;
    QString m_text, m_html;
    QString m_sentence, m_sentenceHtml;
    std::vector<std::int64_t> m_shown;  // the groups analysed, by number
    std::vector<std::string> m_letters; // their compact letters
    QFutureWatcher<Outcome>* m_watcher;
    bool m_again = false; // the checks changed while computing
};
