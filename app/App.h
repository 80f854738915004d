#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Menu;

// The file type the program reads. Nothing opens files from the command line, so it is kept
// as a record of the program rather than registered with the desktop.
struct DocumentType {
    const char* name;
    const char* extensions;
    const char* typeCode;
    const char* creatorCode;
    const char* mimeType;
    bool imported;
};

// The application object: start-up, the menu bar, and one handler per menu command.
class App : public QObject {
    Q_OBJECT
public:
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 6;
    static constexpr int kBugVersion = 0;
    static constexpr bool kFinalRelease = true;
    static constexpr const char* kShortVersion = "VarimoX";
    static constexpr const char* kLongVersion = "VarimoX 1.6";
    static constexpr DocumentType kDocumentType = {
        "VarimoX", ".1st;.nfo;.readme;readme", "TEXT", "text", "", true};

    App();
    ~App() override;
    static App* instance();

    Menu& menu() const { return *m_menu; }

    // Opens the main window and sets the start values, in the order of a launch.
    void start();
    void Event_Open();
    void Event_EnableMenuItems();
    // Runs the application's handler for a menu entry; false when there is none.
    bool runMenuHandler(const QString& entryName);

    bool _FileImport_Action();
    bool _FilePrint_Action();
    bool _FilePageSetup_Action();
    bool _FileSaveasText_Action();
    bool _HelpUsingVarimo_Action();
    bool _HelpStudentsttest_Action();
    bool _AppleAbout_Action();
    bool _OptionsDataEntry_Action();
    bool _OptionsSEMEntry_Action();
    bool _OptionsSDEntry_Action();

    // Page settings chosen in Page Setup, kept for the run only.
    QString PageSetUp;

private:
    void _ApplicationAddMenuHandlers();
    void checkEntryMode(std::int64_t mode);
    bool switchToSummaryEntry(std::int64_t mode);

    std::unique_ptr<Menu> m_menu;
    QHash<QString, std::function<bool()>> m_menuHandlers;
};
