// SPDX-License-Identifier: GPL-3.0-or-later
// The field every window types numbers into.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QMetaMethod>

#include <vector>

// A one-line field that refuses a text whose last character cannot belong to a number. It also
// announces each key before the field sees it, and what a paste holds, to its window.
// Every paste (keys, context menu, Edit menu, middle click) goes through pasteText, and the
// clipboard is read only then.
class NumbersOnlyEditField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumbersOnlyEditField(const QString& text = {}, QWidget* parent = nullptr);

    void Event_TextChange();
    // Pastes the clipboard (Clipboard) or, on X11, the mouse selection (Selection).
    void pasteFrom(QClipboard::Mode mode);
    // A single number pasted without a line break goes into the field as typed text, so it can
    // still be edited; a block of columns goes to blockPasted; any other paste goes to
    // valuesPasted as numbers, or is refused whole. Where the decimal mark is a comma (the
    // default locale's), "4,1" is one number; elsewhere a line holding only that is refused.
    void pasteText(const QString& text);

signals:
    // Each key, as a one-character text (Return is "\r", keypad Enter "\x03"), before the
    // field sees it.
    void keyDown(const QString& key);
    // Several values pasted at once, in order, each a whole finite number; only a window that
    // connects to it takes them: without a receiver, a paste must hold a single number.
    void valuesPasted(const std::vector<double>& values);
    // A pasted block of two or more columns, as text; without a receiver it is read as values.
    void blockPasted(const QString& text);
    // A text the field refused (a character that cannot end a number), before it is emptied.
    void textRefused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Whether a window takes what that signal announces.
    template <typename Signal> bool taken(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    void closeUndoStep();
    void insertAsOneStep(const QString& piece);
};
