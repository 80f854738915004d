#include "windows/SummaryWindow.h"

#include "platform/Platform.h"

#include <QHeaderView>
#include <QTreeWidget>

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
