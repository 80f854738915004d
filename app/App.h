#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class Menu;

// The application object: start-up, the menu bar, and one function per menu command, which the
// menu bar connects to its entry.
class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    Menu& menu() const { return *m_menu; }

    // Opens the main window and sets the start values, in the order of a launch.
    void start();
    void Event_Open();
    void Event_EnableMenuItems();

    void FileImport_Action();
    void FilePrint_Action();
    void FilePageSetup_Action();
    void FileSaveasText_Action();
    void HelpUsingVarimo_Action();
    void HelpStudentsttest_Action();
    void AppleAbout_Action();
    void OptionsDataEntry_Action();
    void OptionsSEMEntry_Action();
    void OptionsSDEntry_Action();

    // Page settings chosen in Page Setup, kept for the run only.
    QString PageSetUp;

private:
    void checkEntryMode(std::int64_t mode);
    void switchToSummaryEntry(std::int64_t mode);

    std::unique_ptr<Menu> m_menu;
};
