// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers-only field: refused keys, pastes split into values, keys announced.
#include "widgets/NumbersOnlyEditField.h"

#include "platform/Platform.h"
#include "stats/PastedText.h"
#include "stats/TextToNumber.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

namespace {
const QString kNumbersOnly = QStringLiteral("Numbers only please!");
const QString kDecimalCommas = QStringLiteral(
    "Decimal commas are not read: use a point as the decimal mark (4.1), or separate "
    "the values with blanks, tabs or line breaks.");
const QChar kUnicodeMinus(0x2212);

// Where a refused cell of a pasted text stands, and what it holds.
QString cellNamed(const std::string& text, std::string_view cell)
{
    return QStringLiteral("\nLine %1: \"%2\"")
        .arg(lineOf(text, cell))
        .arg(QString::fromStdString(std::string(cell)));
}
} // namespace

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
    if (c == '.' || c == '-' || c == kUnicodeMinus || c == '\r') return;
    if (c < '0' || c > '9') {
        emit textRefused(t);
        platform().message(kNumbersOnly);
        clear();
    }
}

void NumbersOnlyEditField::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly()) return;
    pasteText(QGuiApplication::clipboard()->text(mode));
}

void NumbersOnlyEditField::pasteText(const QString& text)
{
    const std::string bytes = text.toStdString();
    const bool decimalComma = QLocale().decimalPoint() == QLatin1String(",");
    const PastedText pasted = splitPastedText(bytes, decimalComma);
    if (pasted.pieces.empty()) return;
    if (pasted.decimalCommas) {
        platform().message(kDecimalCommas + cellNamed(bytes, pasted.decimalCommaCell) +
                           QLatin1Char('.'));
        return;
    }
    if (pasted.block && taken(&NumbersOnlyEditField::blockPasted)) {
        emit blockPasted(text);
        return;
    }
    if (pasted.pieces.size() == 1 &&
        (!pasted.lineBreak || !taken(&NumbersOnlyEditField::valuesPasted))) {
        // Typed text takes a point, whatever the decimal mark of the paste.
        insertAsOneStep(QString::fromStdString(std::string(pasted.pieces.front()))
                            .replace(QLatin1Char(','), QLatin1Char('.')));
        return;
    }
    std::vector<double> values;
    for (const std::string_view piece : pasted.pieces) {
        const std::optional<double> v = pastedNumber(piece, decimalComma);
        if (!v) {
            platform().message(kNumbersOnly + cellNamed(bytes, piece) +
                               QStringLiteral(" is not a number."));
            return;
        }
        values.push_back(*v);
    }
    if (!taken(&NumbersOnlyEditField::valuesPasted)) {
        platform().message(kNumbersOnly);
        return;
    }
    emit valuesPasted(values);
}

// The field's undo history closes a step only when the caret moves (or the field is cleared), so
// moving it away and back makes the pasted text one step of its own, as the field's own paste
// does; the selection that the text replaces is kept.
void NumbersOnlyEditField::closeUndoStep()
{
    if (text().isEmpty()) {
        clear();
        return;
    }
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    setCursorPosition(cursor == 0 ? 1 : 0);
    if (length == 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}

void NumbersOnlyEditField::insertAsOneStep(const QString& piece)
{
    closeUndoStep();
    insert(piece);
    closeUndoStep();
}

void NumbersOnlyEditField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const bool chord =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    // The keypad's decimal key types a point, whatever mark the keyboard's layout gives it.
    if (!chord && (event->modifiers() & Qt::KeypadModifier) &&
        event->text() != QLatin1String(".") &&
        (event->text() == QLatin1String(",") || event->key() == Qt::Key_Comma ||
         event->key() == Qt::Key_Period)) {
        QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."),
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        keyPressEvent(&point);
        event->setAccepted(point.isAccepted());
        return;
    }
    // Return and Enter by their keys alone: a chord whose control character is the same (Ctrl+M
    // is a carriage return, Ctrl+C the character of Enter) is no Return and no Enter.
    if (!chord) {
        QString key = event->text();
        if (event->key() == Qt::Key_Return)
            key = QString(QChar(13));
        else if (event->key() == Qt::Key_Enter)
            key = QString(QChar(3));
        else if (!key.isEmpty() && key.front() < QChar(32))
            key.clear();
        if (!key.isEmpty()) emit keyDown(key);
    }
    // A chord with Alt, Ctrl or Meta is a command, never text: the field still acts on the ones
    // it knows (select all, undo, ...), and any other passes on unhandled.
    if (chord && !event->text().isEmpty()) {
        QKeyEvent command(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), static_cast<quint16>(event->count()),
                          event->device());
        QLineEdit::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumbersOnlyEditField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        // Newer Qt versions name the entry; older ones only give it its text.
        if (action->objectName() != QLatin1String("edit-paste") &&
            !action->text().startsWith(QLineEdit::tr("&Paste")))
            continue;
        action->setObjectName("edit-paste");
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void NumbersOnlyEditField::mouseReleaseEvent(QMouseEvent* event)
{
    // The X11 middle-click paste of the mouse selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
