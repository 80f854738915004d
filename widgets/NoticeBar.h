// SPDX-License-Identifier: GPL-3.0-or-later
// A notice across a window that never takes the keyboard.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A bar across a window that tells of something the user did not just cause by a key (a problem
// writing in the background, what an operation removed) without a modal box: it never takes the
// keyboard, so typing goes on in the field that has it. It shows while it has a text and hides
// when the text is emptied. An optional button (an action such as "&Undo", with its mnemonic)
// is reached by the mouse or by Alt and its letter, never by Tab or by a key meant for a field.
class NoticeBar : public QFrame {
    Q_OBJECT
public:
    enum Kind { Information, Problem };

    explicit NoticeBar(Kind kind, QWidget* parent = nullptr);

    // Shows the text, or hides the bar when it is empty. The button shows when it has a caption.
    void setNotice(const QString& text, const QString& button = {});
    QString text() const;
    QPushButton* button() const { return m_button; }

signals:
    // The button was pressed.
    void actionTriggered();
    // The bar was shown, hidden or given another text.
    void noticeChanged();

private:
    QLabel* m_text;
    QPushButton* m_button;
};
