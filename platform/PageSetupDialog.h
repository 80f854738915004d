// SPDX-License-Identifier: GPL-3.0-or-later
// A page setup of our own for the PDF printer, where Qt's dialog shows nothing.
#pragma once

#include <QDialog>
#include <QPageSize>

class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QRadioButton;

// Whether the printer needs this page setup rather than Qt's: Qt's dialog works only on a
// printer of the system (CUPS); on its PDF printer, the only one when none is installed, it shows
// nothing and says so on the terminal.
bool needsOwnPageSetup(const QPrinter& printer);

// A page setup of our own: paper size, orientation and margins in millimetres, shown with the
// printer's page layout and given to it when confirmed, so that the next print uses them.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

    void accept() override;

    QComboBox* paperSize;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QDoubleSpinBox* leftMargin;
    QDoubleSpinBox* topMargin;
    QDoubleSpinBox* rightMargin;
    QDoubleSpinBox* bottomMargin;

private:
    QPageSize chosenSize() const;
    // A margin may take at most half the page less 5 mm, so that something is always printed.
    void limitMargins();

    QPrinter& m_printer;
    QPageSize m_printerSize; // offered too when it is none of the usual sizes
};
