#include "app/Menu.h"

#include "app/App.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
const QStringList kEditEntries = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"};

// A numbers-only field takes a paste its own way (several values, whole numbers only).
void pasteInto(QLineEdit* field)
{
    if (auto* numbers = qobject_cast<NumbersOnlyEditField*>(field))
        numbers->pasteFrom(QClipboard::Clipboard);
    else
        field->paste();
}
} // namespace

Menu::Menu(App* app)
    : m_app(app)
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    // A shortcut is matched after the focused widget saw a ShortcutOverride event; the menus are
    // brought up to date then, for the program's own shortcuts only, never on ordinary keys.
    qApp->installEventFilter(this);
}

Menu::~Menu()
{
    qDeleteAll(m_menus);
}

QAction* Menu::entry(const QString& name) const
{
    return m_entries.value(name);
}

QMenu* Menu::addMenu(const QString& name, const QString& text)
{
    auto* menu = new QMenu(text);
    menu->menuAction()->setObjectName(name);
    // A menu with an empty title is neither drawn nor put in the bar, so that no screen reader
    // announces a nameless menu.
    menu->menuAction()->setVisible(!text.isEmpty());
    connect(menu, &QMenu::aboutToShow, this, &Menu::enableMenuItems);
    m_menus << menu;
    m_entries.insert(name, menu->menuAction());
    return menu;
}

QAction* Menu::addEntry(QMenu* menu, const QString& name, const QString& text,
                        const QString& shortcut, bool autoEnable)
{
    QAction* action = nullptr;
    if (text.isEmpty()) {
        // An entry with empty text is kept under its name but never shown: it has no command, and
        // outside the menu no screen reader announces a nameless entry.
        action = new QAction(menu);
        action->setVisible(false);
        action->setEnabled(autoEnable);
    } else {
        action = text == "-" ? menu->addSeparator() : menu->addAction(text);
    }
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        // Cmd is the Control key on this desktop.
        QString portable = shortcut;
        portable.replace("Cmd+", "Ctrl+");
        action->setShortcut(QKeySequence(portable, QKeySequence::PortableText));
        m_shortcuts << action->shortcut();
    }
    if (autoEnable) m_autoEnabled << action;
    m_entries.insert(name, action);
    if (!text.isEmpty() && text != "-")
        connect(action, &QAction::triggered, this, [this, name] { route(name); });
    return action;
}

void Menu::Untitled0()
{
    addMenu("UntitledMenu6", "");
}

void Menu::Untitled1()
{
    QMenu* file = addMenu("UntitledMenu4", "&File");
    addEntry(file, "FileImport", "&Import data from text file...", "Cmd+I");
    addEntry(file, "FilePrint", "&Print...", "Cmd+P");
    addEntry(file, "FilePageSetup", "Page Set&up...");
    addEntry(file, "FileSaveasText", "&Save as Text...", "Cmd+S");
    addEntry(file, "UntitledMenu5", "-");
    addEntry(file, "FileQuit", "&Quit", "Cmd+Q", true)->setMenuRole(QAction::QuitRole);
    addEntry(file, "UntitledMenu12", "");
}

void Menu::Untitled2()
{
    QMenu* edit = addMenu("UntitledMenu2", "&Edit");
    addEntry(edit, "EditUndo", "&Undo", "Cmd+Z");
    addEntry(edit, "UntitledMenu3", "-");
    addEntry(edit, "EditCut", "Cu&t", "Cmd+X");
    addEntry(edit, "EditCopy", "&Copy", "Cmd+C");
    addEntry(edit, "EditPaste", "&Paste", "Cmd+V");
    addEntry(edit, "EditClear", "Cl&ear");
    addEntry(edit, "UntitledMenu11", "");
}

void Menu::Untitled3()
{
    QMenu* options = addMenu("UntitledMenu1", "&Options");
    for (auto [name, text] :
         {std::pair{"OptionsDataEntry", "&Data Entry"}, std::pair{"OptionsSEMEntry", "&SEM Entry"},
          std::pair{"OptionsSDEntry", "SD &Entry"}})
        addEntry(options, name, text)->setCheckable(true);
    addEntry(options, "UntitledMenu10", "");
}

void Menu::Untitled4()
{
    QMenu* help = addMenu("UntitledMenu0", "&Help");
    addEntry(help, "HelpUsingVarimo", "&Using Varimo");
    addEntry(help, "HelpStudentsttest", "&Student's t-test");
    addEntry(help, "UntitledMenu9", "");
    addEntry(help, "AppleAbout", "&About VarimoX")->setMenuRole(QAction::AboutRole);
    addEntry(help, "UntitledMenu8", "", {}, true);
}

void Menu::Untitled5()
{
    addMenu("UntitledMenu7", "");
}

void Menu::installOn(QMainWindow* window)
{
    auto* bar = new QMenuBar(window);
    for (QMenu* menu : std::as_const(m_menus))
        if (!menu->title().isEmpty()) bar->addMenu(menu);
    window->setMenuBar(bar);
}

void Menu::enableMenuItems()
{
    for (QMenu* menu : std::as_const(m_menus))
        for (QAction* action : menu->actions())
            action->setEnabled(m_autoEnabled.contains(action));
    m_app->Event_EnableMenuItems();
    enableStandardEditing();
}

void Menu::enableStandardEditing()
{
    const auto* field = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    if (!field) return;
    const bool editable = !field->isReadOnly();
    const bool selection = field->hasSelectedText();
    entry("EditUndo")->setEnabled(editable && field->isUndoAvailable());
    entry("EditCut")->setEnabled(editable && selection);
    entry("EditCopy")->setEnabled(selection);
    // The clipboard is not read here: its owner may be slow to answer, and pasting nothing is
    // harmless.
    entry("EditPaste")->setEnabled(editable);
    entry("EditClear")->setEnabled(editable && selection);
}

void Menu::standardEdit(const QString& name)
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!field) return;
    if (name == "EditUndo")
        field->undo();
    else if (name == "EditCut")
        field->cut();
    else if (name == "EditCopy")
        field->copy();
    else if (name == "EditPaste")
        pasteInto(field);
    else if (name == "EditClear")
        field->del();
}

void Menu::route(const QString& name)
{
    if (kEditEntries.contains(name)) {
        standardEdit(name);
        return;
    }
    if (name == "FileQuit") {
        QApplication::quit();
        return;
    }
    if (auto* window = qobject_cast<DocumentWindow*>(QApplication::activeWindow()))
        if (window->runMenuHandler(name)) return;
    m_app->runMenuHandler(name);
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        m_shortcuts.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())))
        enableMenuItems();
    return QObject::eventFilter(watched, event);
}
