// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview: a table shown with how it will be read, before it is imported.
#pragma once

#include <QDialog>

class ImportPreview;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

// A table shown before it is imported: the lines above it and its first rows, how it will be
// read (the sheet of a spreadsheet, layout, the lines above the table to skip, separator, decimal
// mark, the value and group columns, which columns become groups) and the groups that will be
// stored, each with its name, n and first values. Every change shows its groups at once.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportPreviewDialog(ImportPreview& preview, QWidget* parent = nullptr);

    QComboBox* SheetChoice;
    QComboBox* LayoutChoice;
    QComboBox* ValueColumnChoice;
    QComboBox* GroupColumnChoice;
    QComboBox* DecimalMarkChoice;
    QSpinBox* SkipLinesChoice;
    QListWidget* ColumnChoice;
    QTableWidget* FirstRows;
    QTreeWidget* Groups;
    QLabel* Format;
    QLabel* Notes;
    QPushButton* ImportButton;

private:
    void fillChoices();
    void showFirstRows();
    void optionsChanged();
    void showGroups();
    void sheetChanged();

    ImportPreview& m_preview;
    QWidget* m_longTableChoices;
    QWidget* m_columnChoices;
    bool m_filling = false;
};
