// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's choices beside a chart: error bars, y axis, mark and title, and the figure a journal
// takes (y axis label, size, colour, what to show), each named by its label.
#pragma once

#include "chart/FigureStyle.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

class FigureControls : public QWidget {
    Q_OBJECT
public:
    // The choices a chart may lack: a window without a mark or without the difference leaves
    // them out.
    enum class Choice { ErrorBars, YAxis, Mark, Show };
    FigureControls(bool withMark, bool withShow, QWidget* parent = nullptr);

    // 0 for SD, 1 for SEM, 2 for the 95% interval of the mean; its name as the legend says it.
    int errorBar() const;
    QString errorBarName() const;
    bool fromZero() const;
    bool asterisks() const;
    QString title() const; // simplified
    FigureStyle style() const;

    // A choice that means nothing for what the chart shows is disabled, its tooltip saying why;
    // an empty reason enables it again.
    void setUnavailable(Choice choice, const QString& why);

signals:
    void changed();

private:
    QWidget* widget(Choice choice) const;

    QComboBox* ErrorBarChoice;
    QComboBox* AxisChoice;
    QComboBox* ComparisonChoice = nullptr;
    QLineEdit* TitleField;
    QLineEdit* AxisLabelField;
    QComboBox* SizeChoice;
    QComboBox* ColourChoice;
    QComboBox* ShowChoice = nullptr;
};
