#pragma once

#include <QObject>
#include <QString>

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

// The application object: start-up, and one handler per menu command.
class App : public QObject {
    Q_OBJECT
public:
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 6;
    static constexpr int kBugVersion = 0;
    static constexpr bool kFinalRelease = true;
    static constexpr const char* kShortVersion = "VarimoX";
    static constexpr const char* kLongVersion = "VarimoX 1.6";
    static constexpr DocumentType kDocumentType = {"VarimoX", ".1st;.nfo;.readme;readme", "TEXT",
                                                   "text", "", true};

    App();
    ~App() override;
    static App* instance();

    // Opens the main window and sets the start values, in the order of a launch.
    void start();
    void Event_Open();

    // Page settings chosen in Page Setup, kept for the run only.
    QString PageSetUp;
};
