// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QQueue>
#include <QStringList>

#include <functional>

// A scripted stand-in for every modal question. It answers dialogs from queues filled by the
// test; a dialog nobody scripted fails the test and is cancelled. It records message texts,
// which the test takes as it expects them: a message still untaken when the platform is
// destroyed (at the end of the test case) fails the test.
class FakePlatform final : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    void message(const QString& text) override;
    int ask(const QString& text, const QStringList& buttons, int defaultButton,
            int keepButton) override;
    QString openFile(const QStringList& filters) override;
    QString saveFile(const QStringList& mimeTypes, const QString& suggestedName,
                     QString* chosenType = nullptr) override;
    bool importPreview(ImportPreview& preview) override;
    bool pageSetup(QPrinter& printer) override;
    bool print(QPrinter& printer) override;
    std::unique_ptr<Progress> progress(const QString& text) override;
    QSize screenSize() override { return screen; }
    // The whole screen unless the test gives the panels' room.
    QRect availableGeometry() override
    {
        return available.isNull() ? QRect(QPoint(0, 0), screen) : available;
    }

    // The messages shown since the last call, oldest first; they count as expected from now on.
    QStringList takeMessages();

    QSize screen{1280, 1024};
    QRect available;
    // The buttons the scripted user presses, one a question, or the keys kReturn and kEscape
    // (Escape stands for the title bar's close button too); every question asked is kept.
    static inline const QString kReturn = QStringLiteral("<Return>");
    static inline const QString kEscape = QStringLiteral("<Escape>");
    QQueue<QString> askAnswers;
    QStringList questions;
    // Of each question asked: the buttons, and the answers Return and Escape give.
    struct Asked {
        QStringList buttons;
        QString onReturn;
        QString onEscape;
    };
    QList<Asked> asked;
    QQueue<QString> openAnswers;
    QQueue<QString> saveAnswers;
    // The file type the scripted user picks in the save dialog; the first offered when empty.
    QString saveType;
    // Each answer may change how the table is read, as a user would in the dialog, and says
    // whether the user chose Import. Every preview shown is counted.
    QQueue<std::function<bool(ImportPreview&)>> previewAnswers;
    // The answer when the queue is empty; unset, an unscripted preview fails the test.
    std::function<bool(ImportPreview&)> everyPreview;
    int previews = 0;
    // Each answer may change the printer, as a user would in the dialog, and says whether the
    // dialog was confirmed.
    QQueue<std::function<bool(QPrinter&)>> pageSetupAnswers;
    QQueue<std::function<bool(QPrinter&)>> printAnswers;
    // The progress of a task: the user cancels at the update numbered cancelAtUpdate (from 1;
    // 0 never). Every update is counted and every task's text kept.
    int cancelAtUpdate = 0;
    int progressUpdates = 0;
    int openProgress = 0; // a message shown while a progress dialog is open fails the test
    QStringList progressTexts;
    // What the dialogs were asked with.
    QStringList lastFilters; // of the open dialog
    QStringList lastMimeTypes;
    QString lastSuggestedName;

private:
    Platform* m_previous;
    QStringList m_messages;
};
