// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <functional>
#include <vector>

// A one-line field that refuses a text whose last character cannot belong to a number. It also
// lets its window see each key before the field does.
// Every paste (keys, context menu, Edit menu, middle click) goes through pasteText, and the
// clipboard is read only then.
class NumbersOnlyEditField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumbersOnlyEditField(const QString& text = {}, QWidget* parent = nullptr);

    // Sees each key, as a one-character text (Return is "\r", keypad Enter "\x03"), before the
    // field does.
    std::function<void(const QString& key)> keyDown;
    // Set by a window that takes several values in one paste: gets them in order, each a whole
    // finite number. Without it, a paste must hold a single number.
    std::function<void(const std::vector<double>& values)> valuesPasted;
    // Set by a window that takes a pasted block of two or more columns: gets the pasted text.
    std::function<void(const QString& text)> blockPasted;
    // Told of a text the field refused (a character that cannot end a number), before it is
    // emptied.
    std::function<void(const QString& text)> textRefused;

    void Event_TextChange();
    // Pastes the clipboard (Clipboard) or, on X11, the mouse selection (Selection).
    void pasteFrom(QClipboard::Mode mode);
    // A single number pasted without a line break goes into the field as typed text, so it can
    // still be edited; a block of columns goes to blockPasted; any other paste goes to
    // valuesPasted as numbers, or is refused whole. Where the decimal mark is a comma (the
    // default locale's), "4,1" is one number; elsewhere a line holding only that is refused.
    void pasteText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void closeUndoStep();
    void insertAsOneStep(const QString& piece);
};
