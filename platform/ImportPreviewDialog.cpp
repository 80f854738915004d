// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview's controls and lists, redrawn from the preview model at every change.
#include "platform/ImportPreviewDialog.h"

#include "files/ImportPreview.h"
#include "files/SheetTable.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Goes through QString::fromStdString, which reads the bytes as UTF-8; every name, note and cell
// the preview gives reaches a widget this way.
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// The name of a column in a list, as the user reads it.
QString columnLabel(const ImportPreview& preview, std::size_t column)
{
    // Numbers the column from one and adds its name, so column index 2 named "Height" reads "3:
    // Height"; the same label is used in all three column lists.
    return QStringLiteral("%1: %2").arg(column + 1).arg(text(preview.columnName(column)));
}

} // namespace

// Builds every control and fills it from the preview before any signal is connected, so setting
// the first sheet, layout, columns and skipped lines does not reach the slots. The dialog keeps a
// reference to the preview, which must outlive it, and each later change is passed to the preview
// and then redrawn from it.
ImportPreviewDialog::ImportPreviewDialog(ImportPreview& preview, QWidget* parent)
    : QDialog(parent)
    , SheetChoice(new QComboBox)
    , LayoutChoice(new QComboBox)
    , ValueColumnChoice(new QComboBox)
    , GroupColumnChoice(new QComboBox)
    , DecimalMarkChoice(new QComboBox)
    , SkipLinesChoice(new QSpinBox)
    , ColumnChoice(new QListWidget)
    , FirstRows(new QTableWidget)
    , Groups(new QTreeWidget)
    , Format(new QLabel)
    , Notes(new QLabel)
    , ImportButton(nullptr)
    , m_preview(preview)
    , m_longTableChoices(new QWidget)
    , m_columnChoices(new QWidget)
{
    // An empty source name stands for cells that were pasted rather than read from a file.
    setWindowTitle(preview.sourceName.empty()
                       ? QStringLiteral("Import Pasted Cells")
                       : QStringLiteral("Import \"%1\"").arg(text(preview.sourceName)));
    SheetChoice->setAccessibleName(QStringLiteral("Sheet"));
    LayoutChoice->setAccessibleName(QStringLiteral("Layout"));
    ValueColumnChoice->setAccessibleName(QStringLiteral("Column of values"));
    GroupColumnChoice->setAccessibleName(QStringLiteral("Column of group labels"));
    DecimalMarkChoice->setAccessibleName(QStringLiteral("Decimal mark"));
    SkipLinesChoice->setAccessibleName(QStringLiteral("Lines above the table"));
    ColumnChoice->setAccessibleName(QStringLiteral("Columns that become groups"));
    FirstRows->setAccessibleName(QStringLiteral("First rows"));
    Groups->setAccessibleName(QStringLiteral("Groups that will be stored"));

    auto* how = new QFormLayout;
    // A spreadsheet of several sheets: each by its name in the file.
    if (preview.sheets().size() > 1) {
        for (const ImportPreview::Sheet& sheet : preview.sheets())
            SheetChoice->addItem(text(sheet.name));
        // SheetChoice only gets items, and a row in the form, for a spreadsheet of two or more
        // sheets; otherwise it stays empty, so its index never changes and sheetChanged is never
        // called.
        SheetChoice->setCurrentIndex(int(preview.sheet()));
        auto* sheetLabel = new QLabel(QStringLiteral("&Sheet:"));
        sheetLabel->setBuddy(SheetChoice);
        how->addRow(sheetLabel, SheetChoice);
    }
    auto* layoutLabel = new QLabel(QStringLiteral("&Layout:"));
    layoutLabel->setBuddy(LayoutChoice);
    how->addRow(layoutLabel, LayoutChoice);
    auto* skipLabel = new QLabel(QStringLiteral("Lines a&bove the table:"));
    skipLabel->setBuddy(SkipLinesChoice);
    // The spin box clamps any value outside 0 to kMaxSkippedLines, so a larger count held by the
    // preview shows as the maximum.
    SkipLinesChoice->setRange(0, int(kMaxSkippedLines));
    SkipLinesChoice->setValue(int(preview.skipLines()));
    SkipLinesChoice->setToolTip(QStringLiteral(
        "Lines at the top that are not part of the table (a title, notes): they are not read. "
        "The first line below them names the columns when it holds no number."));
    how->addRow(skipLabel, SkipLinesChoice);
    // The value and group column choices share one widget, and the columns list has another, so
    // that showGroups can hide a label together with its field by the chosen layout.
    auto* longForm = new QFormLayout(m_longTableChoices);
    longForm->setContentsMargins(0, 0, 0, 0);
    auto* valueLabel = new QLabel(QStringLiteral("&Values in:"));
    valueLabel->setBuddy(ValueColumnChoice);
    auto* groupLabel = new QLabel(QStringLiteral("&Groups named by:"));
    groupLabel->setBuddy(GroupColumnChoice);
    longForm->addRow(valueLabel, ValueColumnChoice);
    longForm->addRow(groupLabel, GroupColumnChoice);
    how->addRow(m_longTableChoices);
    auto* columnsBox = new QVBoxLayout(m_columnChoices);
    columnsBox->setContentsMargins(0, 0, 0, 0);
    auto* columnsLabel = new QLabel(QStringLiteral("C&olumns that become groups:"));
    columnsLabel->setBuddy(ColumnChoice);
    columnsBox->addWidget(columnsLabel);
    ColumnChoice->setMaximumHeight(110);
    columnsBox->addWidget(ColumnChoice);
    how->addRow(m_columnChoices);
    auto* markLabel = new QLabel(QStringLiteral("&Decimal mark:"));
    markLabel->setBuddy(DecimalMarkChoice);
    how->addRow(markLabel, DecimalMarkChoice);
    // A spreadsheet stores its numbers as numbers: no decimal mark to choose.
    how->setRowVisible(DecimalMarkChoice, preview.sheets().empty());
    // The Format label is left empty here; showGroups writes how the separator and first line are
    // read.
    how->addRow(Format);
    auto* howBox = new QGroupBox(QStringLiteral("How the table is read"));
    howBox->setLayout(how);

    // The first rows are only for looking at: no editing and no selection.
    FirstRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FirstRows->setSelectionMode(QAbstractItemView::NoSelection);
    FirstRows->verticalHeader()->hide();
    FirstRows->setWordWrap(false);
    // Scrolled by pixels, so that the bar tells where the rows in sight lie and the wheel goes
    // on to the last row.
    FirstRows->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FirstRows->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* rowsBox = new QGroupBox(QStringLiteral("First rows"));
    (new QVBoxLayout(rowsBox))->addWidget(FirstRows);

    Groups->setRootIsDecorated(false);
    Groups->setHeaderLabels({QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("n"),
                             QStringLiteral("First values")});
    Groups->setSelectionMode(QAbstractItemView::NoSelection);
    Notes->setWordWrap(true);
    Notes->setTextFormat(Qt::PlainText);
    auto* groupsBox = new QGroupBox(QStringLiteral("Groups that will be stored"));
    auto* groupsLayout = new QVBoxLayout(groupsBox);
    groupsLayout->addWidget(Groups);
    groupsLayout->addWidget(Notes);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    // The Import button has the accept role, so clicking it emits accepted and closes the dialog
    // through accept; showGroups disables it while no group can be read.
    ImportButton = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(howBox, 1);
    top->addWidget(rowsBox, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(groupsBox, 1);
    all->addWidget(buttons);
    // Default only once it is in the dialog: Return imports, whatever choice has the keyboard.
    ImportButton->setDefault(true);

    // From here on, refills are guarded by m_filling instead of by connecting late.
    fillChoices();
    showFirstRows();
    connect(SheetChoice, &QComboBox::currentIndexChanged, this, &ImportPreviewDialog::sheetChanged);
    connect(LayoutChoice, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::optionsChanged);
    connect(ValueColumnChoice, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::optionsChanged);
    connect(GroupColumnChoice, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::optionsChanged);
    connect(DecimalMarkChoice, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::optionsChanged);
    // fillChoices sets this spin box itself, so without the m_filling check a refill would call
    // setSkipLines again and refill inside itself. The preview is told first because the choosable
    // columns and the surveyed rows depend on which lines are read.
    connect(SkipLinesChoice, &QSpinBox::valueChanged, this, [this](int lines) {
        if (m_filling) return;
        m_preview.setSkipLines(std::size_t(lines));
        // The columns are offered anew for the lines now read.
        fillChoices();
        showFirstRows();
        showGroups();
    });
    // itemChanged also fires when fillChoices sets the check states of new items; m_filling turns
    // those calls into nothing.
    connect(ColumnChoice, &QListWidget::itemChanged, this, &ImportPreviewDialog::optionsChanged);
    // Runs once all is connected: it also decides which column choices are visible for the
    // starting layout.
    showGroups();
    resize(820, 600);
}

// Rebuilds every choice from the preview's current options. clear, addItem and setCurrentIndex
// each change the current index and emit signals, so m_filling is held true throughout, which
// makes optionsChanged and the skip-lines slot return at once.
void ImportPreviewDialog::fillChoices()
{
    m_filling = true;
    const ImportOptions& options = m_preview.options();
    LayoutChoice->clear();
    LayoutChoice->addItem(QStringLiteral("Columns: each column is a group"),
                          int(ImportOptions::Layout::Columns));
    LayoutChoice->addItem(QStringLiteral("Long table: a column of values, a column of groups"),
                          int(ImportOptions::Layout::LongTable));
    // The Pairs layout is offered only for a table read from a file.
    if (m_preview.fromFile())
        LayoutChoice->addItem(QStringLiteral("Pairs: a label line, then a line of values"),
                              int(ImportOptions::Layout::Pairs));
    // findData is used because the list is not in enum order once Pairs is left out; a layout not
    // in the list gives index -1, leaving no selection.
    LayoutChoice->setCurrentIndex(LayoutChoice->findData(int(options.layout)));

    ValueColumnChoice->clear();
    GroupColumnChoice->clear();
    ColumnChoice->clear();
    // Each item carries its column index as data, so a choice maps back to the column rather than
    // to its place in the list: with choosable columns {0, 2}, the second item stands for column
    // 2.
    for (const std::size_t j : m_preview.choosableColumns()) {
        const QString label = columnLabel(m_preview, j);
        ValueColumnChoice->addItem(label, qulonglong(j));
        GroupColumnChoice->addItem(label, qulonglong(j));
        auto* item = new QListWidgetItem(label, ColumnChoice);
        item->setData(Qt::UserRole, qulonglong(j));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool chosen =
            std::find(options.columns.begin(), options.columns.end(), j) != options.columns.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    // A value or group column that is not among the choosable ones gives index -1, and
    // optionsChanged then leaves that column in the preview unchanged.
    ValueColumnChoice->setCurrentIndex(
        ValueColumnChoice->findData(qulonglong(options.valueColumn)));
    GroupColumnChoice->setCurrentIndex(
        GroupColumnChoice->findData(qulonglong(options.groupColumn)));

    DecimalMarkChoice->clear();
    DecimalMarkChoice->addItem(QStringLiteral("Point (4.1)"), false);
    DecimalMarkChoice->addItem(QStringLiteral("Comma (4,1)"), true);
    // Index 1 is the Comma item added just above, matching the order of the two addItem calls.
    DecimalMarkChoice->setCurrentIndex(options.format.fields.decimalComma ? 1 : 0);
    // With commas between the cells a comma cannot be the decimal mark; otherwise the cells
    // chose it, and the user may correct it. The choice shows the mark the table is read with.
    const char separator = options.format.fields.separator;
    // A disabled choice is not read by optionsChanged, so the preview's decimal mark then stays as
    // it is.
    DecimalMarkChoice->setEnabled(separator != ',');
    // Reads the value back from the preview, which may not have kept the number the user typed.
    SkipLinesChoice->setValue(int(m_preview.skipLines()));
    m_filling = false;
}

// Not guarded by m_filling: SheetChoice is never refilled, so it only fires on the user's choice.
// A new sheet brings new columns and options, hence the full refill.
void ImportPreviewDialog::sheetChanged()
{
    m_preview.setSheet(std::size_t(SheetChoice->currentIndex()));
    fillChoices();
    showFirstRows();
    showGroups();
}

// Enough columns for the widest of the table and the lines above it, at most 50: a table of 3
// columns under a title line of 5 cells gets 5 columns. Cells past the 50th are not shown.
void ImportPreviewDialog::showFirstRows()
{
    const TableSurvey& survey = m_preview.survey();
    std::size_t columns = survey.columns.size();
    for (const std::vector<std::string>& line : survey.linesAbove)
        columns = std::max(columns, line.size());
    FirstRows->clear();
    FirstRows->setColumnCount(int(std::min<std::size_t>(columns, 50)));
    QStringList headings;
    // A sheet's columns by the letters the spreadsheet shows.
    for (std::size_t j = 0; j < std::size_t(FirstRows->columnCount()); ++j)
        headings << (m_preview.sheets().empty() ? QString::number(j + 1)
                                                : text(columnLetters(j + 1)));
    FirstRows->setHorizontalHeaderLabels(headings);
    const std::size_t above = survey.linesAbove.size();
    FirstRows->setRowCount(int(above + survey.firstRows.size()));
    // The lines above the table are shown greyed; the table's rows follow, the header bold.
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (std::size_t r = 0; r < above + survey.firstRows.size(); ++r) {
        const bool isAbove = r < above;
        const std::vector<std::string>& cells =
            isAbove ? survey.linesAbove[r] : survey.firstRows[r - above];
        for (std::size_t j = 0; j < cells.size() && j < std::size_t(FirstRows->columnCount());
             ++j) {
            auto* item = new QTableWidgetItem(text(groupNameFrom(cells[j])));
            if (isAbove) {
                item->setForeground(grey);
            } else if (r == above && survey.format.header) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            FirstRows->setItem(int(r), int(j), item);
        }
    }
    // Returns to the top after each refill, so a new sheet or skip count is shown from its first
    // line.
    FirstRows->resizeColumnsToContents();
    FirstRows->scrollToTop();
    FirstRows->verticalScrollBar()->setValue(0);
}

// Reads every control and passes it to the preview in a fixed order (layout, value column, group
// column, checked columns, decimal mark), then redraws the groups only; the lists themselves are
// not rebuilt.
void ImportPreviewDialog::optionsChanged()
{
    if (m_filling) return;
    // Read from the item's data, not its index, since the index of a layout depends on whether
    // Pairs is offered.
    const auto layout = ImportOptions::Layout(LayoutChoice->currentData().toInt());
    m_preview.setLayout(layout);
    if (ValueColumnChoice->currentIndex() >= 0)
        m_preview.setValueColumn(ValueColumnChoice->currentData().toULongLong());
    if (GroupColumnChoice->currentIndex() >= 0)
        m_preview.setGroupColumn(GroupColumnChoice->currentData().toULongLong());
    // Checked columns go in list order, which is the order of choosableColumns; with none checked
    // an empty list is still passed on.
    std::vector<std::size_t> columns;
    for (int i = 0; i < ColumnChoice->count(); ++i)
        if (ColumnChoice->item(i)->checkState() == Qt::Checked)
            columns.push_back(ColumnChoice->item(i)->data(Qt::UserRole).toULongLong());
    m_preview.setColumns(columns);
    if (DecimalMarkChoice->isEnabled())
        m_preview.setDecimalComma(DecimalMarkChoice->currentData().toBool());
    showGroups();
}

// Redraws everything that depends on the options: which column choices are visible, the Format
// line, the groups and notes, and whether Import is enabled.
void ImportPreviewDialog::showGroups()
{
    const ImportOptions& options = m_preview.options();
    m_longTableChoices->setVisible(options.layout == ImportOptions::Layout::LongTable);
    m_columnChoices->setVisible(options.layout == ImportOptions::Layout::Columns);
    const TableSurvey& survey = m_preview.survey();
    const bool oneColumn = survey.columns.size() == 1;
    const QString firstLine = !survey.format.header ? QStringLiteral("holds values")
                              : oneColumn           ? QStringLiteral("names the column")
                                                    : QStringLiteral("names the columns");
    // A single column has no separator to name, nor has a sheet.
    if (!m_preview.sheets().empty())
        Format->setText(!survey.format.header ? QStringLiteral("First row holds values.")
                        : oneColumn           ? QStringLiteral("First row names the column.")
                                              : QStringLiteral("First row names the columns."));
    else
        Format->setText(oneColumn ? QStringLiteral("One column; first line %1.").arg(firstLine)
                                  : QStringLiteral("Cells separated by %1; first line %2.")
                                        .arg(text(m_preview.separatorName()), firstLine));
    // The preview works out the groups, notes and a hint at another layout; this method only shows
    // them.
    const ImportPreview::Outcome outcome = m_preview.outcome();
    Groups->clear();
    // Groups are numbered on from firstGroupNumber, and an unnamed group takes its number:
    // starting at 3, an unnamed second group shows as "Group 4".
    std::int64_t number = m_preview.firstGroupNumber;
    for (const PreviewGroup& group : outcome.groups) {
        QStringList first;
        for (const double v : group.firstValues)
            first << text(NumberText::plain(v));
        // An ellipsis marks a group with more values than are shown, such as n = 12 with 5 first
        // values.
        if (group.n > group.firstValues.size()) first << QStringLiteral("...");
        const QString name =
            group.name.empty() ? QStringLiteral("Group %1").arg(number) : text(group.name);
        new QTreeWidgetItem(Groups, {QString::number(number), name, QString::number(group.n),
                                     first.join(QStringLiteral(", "))});
        ++number;
    }
    // Only the number and n columns are fitted to their contents.
    Groups->resizeColumnToContents(0);
    Groups->resizeColumnToContents(2);
    QString none;
    // With no group, the message is followed by the preview's hint at another layout, when it has
    // one.
    if (outcome.groups.empty()) {
        none = QStringLiteral("No group can be read this way.");
        if (!outcome.otherLayout.empty()) none += QLatin1Char(' ') + text(outcome.otherLayout);
    }
    // A line break joins the message and the notes only when both have text; trimmed drops the
    // whitespace left when either is empty, and the label is hidden when nothing remains.
    Notes->setText(
        (none + (none.isEmpty() || outcome.notes.empty() ? "" : "\n") + text(outcome.notes))
            .trimmed());
    Notes->setVisible(!Notes->text().isEmpty());
    // Import is possible only while at least one group can be read.
    ImportButton->setEnabled(!outcome.groups.empty());
}
