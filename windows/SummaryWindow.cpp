#include "windows/SummaryWindow.h"

#include "platform/Platform.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// A cell too narrow for its text shows it elided; hovering it shows the whole text.
class WholeTextTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !view || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QStyle* style = view->style();
        // The margin the style keeps on either side of an item's text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        if (item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin) {
            QToolTip::showText(event->globalPos(), item.text, view->viewport(),
                               view->visualRect(index));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
};

} // namespace

SummaryWindow::SummaryWindow()
    : DocumentWindow("Data summary", {600, 300}, false)
    , DataSummaryList(addControl(new QTreeWidget, {14, 13, 566, 285}, AllSides))
{
    setContentMinimumSize({400, 300});
    DataSummaryList->setAccessibleName("Stored groups");
    DataSummaryList->setColumnCount(5);
    DataSummaryList->setRootIsDecorated(false);
    DataSummaryList->setItemsExpandable(false);
    DataSummaryList->setSelectionMode(QAbstractItemView::SingleSelection);
    DataSummaryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataSummaryList->setDragDropMode(QAbstractItemView::NoDragDrop);
    DataSummaryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DataSummaryList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DataSummaryList->header()->setSectionResizeMode(QHeaderView::Stretch);
    DataSummaryList->header()->setSectionsMovable(false);
    DataSummaryList->header()->setSectionsClickable(false);
    DataSummaryList->setItemDelegate(new WholeTextTipDelegate(DataSummaryList));
    // The list is read while typing in another window: its tips show when it is inactive too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    DataSummaryList_Open();
}

void SummaryWindow::DataSummaryList_Open()
{
    DataSummaryList->setHeaderLabels(QString("Group\tMean\tSEM\tSD\tN").split('\t'));
}

void SummaryWindow::Event_Open()
{
    const double w = platform().screenSize().width();
    place(static_cast<int>(w / 2), 50, static_cast<int>(w / 2 - 50), 300);
}

void SummaryWindow::addGroupRow(const std::string& group, const std::string& mean,
                                const std::string& sem, const std::string& sd, const std::string& n)
{
    auto* row = new QTreeWidgetItem(DataSummaryList, {QString::fromStdString(group)});
    row->setText(1, QString::fromStdString(mean));
    row->setText(2, QString::fromStdString(sem));
    row->setText(3, QString::fromStdString(sd));
    row->setText(4, QString::fromStdString(n));
}
