#pragma once

#include "windows/DocumentWindow.h"

#include <string>

class QTreeWidget;

// Lists every group stored while it is open: number, mean, SEM, SD and n.
class SummaryWindow : public DocumentWindow {
    Q_OBJECT
public:
    SummaryWindow();

    void Event_Open();
    // Appends a row for group g whose cells are the given texts.
    void addGroupRow(const std::string& group, const std::string& mean, const std::string& sem,
                     const std::string& sd, const std::string& n);

    QTreeWidget* DataSummaryList;

private:
    void DataSummaryList_Open();
};
