// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar every window shows, and the enabling of its entries.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

// The program's one menu bar: File, Edit, Options and Help. Every window shows the same menus
// and actions, so every command is reachable from any window. The application connects each
// entry to the function that carries out its command; the editing entries act on the text field
// that has (or last had) the keyboard focus, and Quit ends the program.
class Menu : public QObject {
    Q_OBJECT
public:
    Menu();
    ~Menu() override;

    // The entry or top-level menu action of that name, or nullptr.
    QAction* entry(const QString& name) const;
    QAction* FileNewSession() const { return m_fileNewSession; }
    QAction* FileImport() const { return m_fileImport; }
    QAction* FilePrint() const { return m_filePrint; }
    QAction* FilePageSetup() const { return m_filePageSetup; }
    QAction* FileSaveasText() const { return m_fileSaveasText; }
    QAction* FileExportResults() const { return m_fileExportResults; }
    QAction* FileExportGroups() const { return m_fileExportGroups; }
    QAction* OptionsDataEntry() const { return m_optionsDataEntry; }
    QAction* OptionsSEMEntry() const { return m_optionsSEMEntry; }
    QAction* OptionsSDEntry() const { return m_optionsSDEntry; }
    QAction* OptionsSampleSize() const { return m_optionsSampleSize; }
    QAction* OptionsTestResults() const { return m_optionsTestResults; }
    QAction* OptionsCompareGroups() const { return m_optionsCompareGroups; }
    QAction* HelpComparingGroups() const { return m_helpComparingGroups; }
    QAction* HelpUsingVarimo() const { return m_helpUsingVarimo; }
    QAction* HelpStudentsttest() const { return m_helpStudentsttest; }
    QAction* HelpTestDetails() const { return m_helpTestDetails; }
    QAction* AppleAbout() const { return m_appleAbout; }

    // The six top-level menus in bar order, those with empty titles (not in the bar) included.
    const QList<QMenu*>& menus() const { return m_menus; }
    void installOn(QMainWindow* window);
    // What happens before a menu shows or a shortcut is matched: every entry but Quit is
    // disabled, then the application's enabling routine (connected to enabling) enables what
    // applies, and the editing entries follow their field.
    void enableMenuItems();

signals:
    void enabling();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addEmptyMenuBeforeFile();
    void buildFileMenu();
    void buildEditMenu();
    void buildOptionsMenu();
    void buildHelpMenu();
    void addEmptyMenuAfterHelp();
    QMenu* addMenu(const QString& name, const QString& text);
    // An entry of that name; its command is connected by whoever carries it out.
    QAction* addEntry(QMenu* menu, const QString& name, const QString& text,
                      const QKeySequence& shortcut = {});
    void addSeparator(QMenu* menu, const QString& name);
    void addHiddenEntry(QMenu* menu, const QString& name, bool enabled = false);
    void enableStandardEditing();

    QList<QMenu*> m_menus;
    // The program's own shortcuts, on which the menus are brought up to date.
    QList<QKeySequence> m_shortcuts;
    QAction* m_fileNewSession = nullptr;
    QAction* m_fileImport = nullptr;
    QAction* m_filePrint = nullptr;
    QAction* m_filePageSetup = nullptr;
    QAction* m_fileSaveasText = nullptr;
    QAction* m_fileExportResults = nullptr;
    QAction* m_fileExportGroups = nullptr;
    QAction* m_fileQuit = nullptr;
    QAction* m_editUndo = nullptr;
    QAction* m_editCut = nullptr;
    QAction* m_editCopy = nullptr;
    QAction* m_editPaste = nullptr;
    QAction* m_editClear = nullptr;
    QAction* m_optionsDataEntry = nullptr;
    QAction* m_optionsSEMEntry = nullptr;
    QAction* m_optionsSDEntry = nullptr;
    QAction* m_optionsSampleSize = nullptr;
    QAction* m_optionsTestResults = nullptr;
    QAction* m_optionsCompareGroups = nullptr;
    QAction* m_helpComparingGroups = nullptr;
    QAction* m_helpUsingVarimo = nullptr;
    QAction* m_helpStudentsttest = nullptr;
    QAction* m_helpTestDetails = nullptr;
    QAction* m_appleAbout = nullptr;
};
