/*
 * Checks the field's text after each change and clears it, with a message, when its last character
 * cannot belong to a number. Each key press goes first to the keyDown handler, when one is set,
 * and the pointer entering the field is told by the mouseEntered signal.
 */
#include "entry/NumbersOnlyEditField.h"

#include "platform/Platform.h"

#include <QKeyEvent>

NumbersOnlyEditField::NumbersOnlyEditField(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, &NumbersOnlyEditField::Event_TextChange);
}

void NumbersOnlyEditField::Event_TextChange()
{
    const QString t = text();
    if (t.isEmpty()) return;
    const QChar c = t.back();
    // Only the last character is looked at. A point, a minus and a carriage return pass as well as
    // digits.
    if (c == '.' || c == '-' || c == '\r') return;
    if (c < '0' || c > '9') {
        platform().message("Numbers only please!");
        clear();
    }
}

void NumbersOnlyEditField::keyPressEvent(QKeyEvent* event)
{
    if (keyDown) {
        QString key = event->text();
        // Return and keypad Enter become different characters, so the handler can tell them apart.
        if (event->key() == Qt::Key_Return)
            key = QString(QChar(13));
        else if (event->key() == Qt::Key_Enter)
            key = QString(QChar(3));
        // When the handler returns true, the field never sees the key.
        if (!key.isEmpty() && keyDown(key)) return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumbersOnlyEditField::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    emit mouseEntered();
}
