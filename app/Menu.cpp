// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar built, its entries enabled as the store allows, and the editing commands carried
// out on the text field that has or last had the keyboard.
#include "app/Menu.h"

#include "widgets/NumbersOnlyEditField.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <functional>

namespace {
// The text field of the active window that has the keyboard focus or, while a menu or the menu
// bar has it (after Escape), that had it last.
QHash<QWidget*, QPointer<QLineEdit>> lastFields;

QLineEdit* focusedField()
{
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) return field;
    QWidget* active = QApplication::activeWindow();
    const QPointer<QLineEdit> last = lastFields.value(active);
    return last && last->window() == active && last->isVisible() ? last.data() : nullptr;
}

// A standard editing command, carried out on the text field that has (or last had) the
// keyboard focus.
template <class Command> auto onFocusedField(Command command)
{
    return [command] {
        if (QLineEdit* field = focusedField()) std::invoke(command, field);
    };
}

// A numbers-only field takes a paste its own way (several values, whole numbers only).
void pasteInto(QLineEdit* field)
{
    if (auto* numbers = qobject_cast<NumbersOnlyEditField*>(field))
        numbers->pasteFrom(QClipboard::Clipboard);
    else
        field->paste();
}
} // namespace

Menu::Menu()
{
    addEmptyMenuBeforeFile();
    buildFileMenu();
    buildEditMenu();
    buildOptionsMenu();
    buildHelpMenu();
    addEmptyMenuAfterHelp();
    // A shortcut is matched after the focused widget saw a ShortcutOverride event; the menus are
    // brought up to date then, for the program's own shortcuts only, never on ordinary keys.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
        if (auto* field = qobject_cast<QLineEdit*>(now)) lastFields.insert(field->window(), field);
    });
}

Menu::~Menu()
{
    qDeleteAll(m_menus);
}

QAction* Menu::entry(const QString& name) const
{
    // Every entry, hidden ones and the menu's own action included, is a child of its menu.
    for (QMenu* menu : m_menus)
        if (auto* action = menu->findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
            return action;
    return nullptr;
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
    return menu;
}

QAction* Menu::addEntry(QMenu* menu, const QString& name, const QString& text,
                        const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        m_shortcuts << shortcut;
    }
    return action;
}

void Menu::addSeparator(QMenu* menu, const QString& name)
{
    menu->addSeparator()->setObjectName(name);
}

void Menu::addHiddenEntry(QMenu* menu, const QString& name, bool enabled)
{
    // Kept under its name but never shown: it has no command, and outside the menu no screen
    // reader announces a nameless entry.
    auto* action = new QAction(menu);
    action->setObjectName(name);
    action->setVisible(false);
    action->setEnabled(enabled);
}

void Menu::addEmptyMenuBeforeFile()
{
    addMenu("UntitledMenu6", "");
}

void Menu::buildFileMenu()
{
    QMenu* file = addMenu("UntitledMenu4", "&File");
    m_fileNewSession = addEntry(file, "FileNewSession", "&New Session", QKeySequence::New);
    // Qt has no standard key for an import.
    m_fileImport = addEntry(file, "FileImport", "&Import data from text file...",
                            QKeySequence(Qt::CTRL | Qt::Key_I));
    m_filePrint = addEntry(file, "FilePrint", "&Print...", QKeySequence::Print);
    m_filePageSetup = addEntry(file, "FilePageSetup", "Page Set&up...");
    m_fileSaveasText = addEntry(file, "FileSaveasText", "&Save as Text...", QKeySequence::Save);
    // No standard key exists for an export.
    m_fileExportResults = addEntry(file, "FileExportResults", "Export &Results as CSV...");
    m_fileExportGroups = addEntry(file, "FileExportGroups", "Export &Groups as CSV...");
    addSeparator(file, "UntitledMenu5");
    // Qt's standard Quit key is missing where the platform has none (Windows, and the offscreen
    // platform of the tests), so the key is given outright.
    m_fileQuit = addEntry(file, "FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(m_fileQuit, &QAction::triggered, qApp, &QCoreApplication::quit);
    m_fileQuit->setMenuRole(QAction::QuitRole);
    addHiddenEntry(file, "UntitledMenu12");
}

void Menu::buildEditMenu()
{
    QMenu* edit = addMenu("UntitledMenu2", "&Edit");
    m_editUndo = addEntry(edit, "EditUndo", "&Undo", QKeySequence::Undo);
    addSeparator(edit, "UntitledMenu3");
    m_editCut = addEntry(edit, "EditCut", "Cu&t", QKeySequence::Cut);
    m_editCopy = addEntry(edit, "EditCopy", "&Copy", QKeySequence::Copy);
    m_editPaste = addEntry(edit, "EditPaste", "&Paste", QKeySequence::Paste);
    m_editClear = addEntry(edit, "EditClear", "Cl&ear");
    connect(m_editUndo, &QAction::triggered, this, onFocusedField(&QLineEdit::undo));
    connect(m_editCut, &QAction::triggered, this, onFocusedField(&QLineEdit::cut));
    connect(m_editCopy, &QAction::triggered, this, onFocusedField(&QLineEdit::copy));
    connect(m_editPaste, &QAction::triggered, this, onFocusedField(pasteInto));
    connect(m_editClear, &QAction::triggered, this, onFocusedField(&QLineEdit::del));
    addHiddenEntry(edit, "UntitledMenu11");
}

void Menu::buildOptionsMenu()
{
    QMenu* options = addMenu("UntitledMenu1", "&Options");
    m_optionsDataEntry = addEntry(options, "OptionsDataEntry", "&Data Entry");
    m_optionsSEMEntry = addEntry(options, "OptionsSEMEntry", "&SEM Entry");
    m_optionsSDEntry = addEntry(options, "OptionsSDEntry", "SD &Entry");
    // Exactly one entry mode is checked: checking one clears the others.
    auto* modes = new QActionGroup(this);
    for (QAction* mode : {m_optionsDataEntry, m_optionsSEMEntry, m_optionsSDEntry}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    // The planner is no entry mode: it opens its window beside whichever mode is checked.
    addSeparator(options, "OptionsPlannerSeparator");
    m_optionsSampleSize = addEntry(options, "OptionsSampleSize", "S&ample Size...");
    m_optionsTestResults = addEntry(options, "OptionsTestResults", "&Test Results");
    m_optionsCompareGroups = addEntry(options, "OptionsCompareGroups", "&Compare Groups...");
    addHiddenEntry(options, "UntitledMenu10");
}

void Menu::buildHelpMenu()
{
    QMenu* help = addMenu("UntitledMenu0", "&Help");
    m_helpUsingVarimo = addEntry(help, "HelpUsingVarimo", "&Using Varimo");
    m_helpStudentsttest = addEntry(help, "HelpStudentsttest", "&Student's t-test");
    m_helpTestDetails = addEntry(help, "HelpTestDetails", "Test &Details Explained");
    m_helpComparingGroups = addEntry(help, "HelpComparingGroups", "&Comparing Groups Explained");
    addHiddenEntry(help, "UntitledMenu9");
    m_appleAbout = addEntry(help, "AppleAbout", "&About VarimoX");
    m_appleAbout->setMenuRole(QAction::AboutRole);
    // An application-menu entry with automatic enabling, so enabled.
    addHiddenEntry(help, "UntitledMenu8", true);
}

void Menu::addEmptyMenuAfterHelp()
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
    // Quit alone is enabled by the toolkit itself, whatever the state.
    for (QMenu* menu : std::as_const(m_menus))
        for (QAction* action : menu->actions())
            action->setEnabled(action == m_fileQuit);
    emit enabling();
    enableStandardEditing();
}

void Menu::enableStandardEditing()
{
    const QLineEdit* field = focusedField();
    if (!field) return;
    const bool editable = !field->isReadOnly();
    const bool selection = field->hasSelectedText();
    m_editUndo->setEnabled(editable && field->isUndoAvailable());
    m_editCut->setEnabled(editable && selection);
    m_editCopy->setEnabled(selection);
    // The clipboard is not read here: its owner may be slow to answer, and pasting nothing is
    // harmless.
    m_editPaste->setEnabled(editable);
    m_editClear->setEnabled(editable && selection);
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        m_shortcuts.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())))
        enableMenuItems();
    return QObject::eventFilter(watched, event);
}
