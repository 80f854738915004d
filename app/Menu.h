#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QSet>

class App;
class QAction;
class QMainWindow;
class QMenu;

// The program's one menu bar: File, Edit, Options and Help. Every window shows the same menus
// and actions, so every command is reachable from any window. A command goes to the active
// window's handler first, then to the application's.
class Menu : public QObject {
    Q_OBJECT
public:
    explicit Menu(App* app);
    ~Menu() override;

    // The entry or top-level menu action registered under name, or nullptr.
    QAction* entry(const QString& name) const;
    QAction* FileImport() const { return entry("FileImport"); }
    QAction* FilePrint() const { return entry("FilePrint"); }
    QAction* FilePageSetup() const { return entry("FilePageSetup"); }
    QAction* FileSaveasText() const { return entry("FileSaveasText"); }
    QAction* OptionsDataEntry() const { return entry("OptionsDataEntry"); }
    QAction* OptionsSEMEntry() const { return entry("OptionsSEMEntry"); }
    QAction* OptionsSDEntry() const { return entry("OptionsSDEntry"); }
    QAction* HelpUsingVarimo() const { return entry("HelpUsingVarimo"); }
    QAction* HelpStudentsttest() const { return entry("HelpStudentsttest"); }
    QAction* AppleAbout() const { return entry("AppleAbout"); }

    // The six top-level menus in bar order, those with empty titles (not in the bar) included.
    const QList<QMenu*>& menus() const { return m_menus; }
    void installOn(QMainWindow* window);
    // What happens before a menu shows or a shortcut is matched: entries without automatic
    // enabling are disabled, then the application's enabling routine enables what applies.
    void enableMenuItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    QMenu* addMenu(const QString& name, const QString& text);
    QAction* addEntry(QMenu* menu, const QString& name, const QString& text,
                      const QString& shortcut = {}, bool autoEnable = false);
    void route(const QString& name);
    void standardEdit(const QString& name);
    void enableStandardEditing();

    App* m_app;
    QList<QMenu*> m_menus;
    QHash<QString, QAction*> m_entries;
    QSet<QAction*> m_autoEnabled;
    QList<QKeySequence> m_shortcuts;
};
