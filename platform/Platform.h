// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam for everything a user answers modally, and the screen's size.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class ImportPreview;
class QPrinter;

// The progress of one long task. A dialog with a Cancel button shows once the task has run for
// half a second; it closes when the object is destroyed.
class Progress {
public:
    virtual ~Progress() = default;
    // Done out of total units; lets the user act. False once the user has cancelled.
    virtual bool update(qint64 done, qint64 total) = 0;
};

// Everything a user answers modally, and what the machine tells about its main screen. The
// program installs the Qt implementation; tests install a scripted fake, so no test ever waits
// on a real dialog.
class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box with one text and one button.
    virtual void message(const QString& text) = 0;
    // A modal question answered by one of the buttons. Return gives buttons[defaultButton];
    // Escape and the title bar's close button give buttons[keepButton], the answer that keeps
    // data. Where one answer removes data, the default is another. The index of the button
    // chosen, or -1 when the question went without an answer (the program is ending).
    virtual int ask(const QString& text, const QStringList& buttons, int defaultButton,
                    int keepButton) = 0;
    // The chosen file, or an empty text when cancelled. filters: "Data files (*.txt *.csv)", ...
    // Both file dialogs start in the folder last used, or else in the home folder.
    virtual QString openFile(const QStringList& filters) = 0;
    // chosenType, when given, receives the file type the user picked from mimeTypes, so that a
    // name typed without an extension can be saved in that type. Variants of one type carry a
    // parameter that names them: "image/png;dpi=300" is offered as "PNG image, 300 dpi".
    virtual QString saveFile(const QStringList& mimeTypes, const QString& suggestedName,
                             QString* chosenType = nullptr) = 0;
    // Shows a table before it is imported: its first rows, how it will be read and the groups
    // that will be stored; the user may change how it is read. True for Import, false for
    // Cancel.
    virtual bool importPreview(ImportPreview& preview) = 0;
    // Page-setup and print dialogs on the given printer; true when the user confirmed.
    virtual bool pageSetup(QPrinter& printer) = 0;
    virtual bool print(QPrinter& printer) = 0;
    // The progress of a task that starts now, described by text.
    virtual std::unique_ptr<Progress> progress(const QString& text) = 0;
    // Width and height of the main screen in pixels.
    virtual QSize screenSize() = 0;
    // The part of the main screen that windows may cover: the screen less its panels.
    virtual QRect availableGeometry() = 0;
};

Platform& platform();
// Installs p (not owned) and returns the one it replaces.
Platform* setPlatform(Platform* p);
