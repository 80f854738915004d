#pragma once

#include <QLineEdit>

#include <functional>

// A one-line field that refuses a text whose last character cannot belong to a number. It also
// lets its window see each key before the field does, and tells when the pointer enters it.
class NumbersOnlyEditField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumbersOnlyEditField(const QString& text = {}, QWidget* parent = nullptr);

    // Gets the key as a one-character text (Return is "\r", keypad Enter "\x03"); returning
    // true keeps the key from the field.
    std::function<bool(const QString& key)> keyDown;

    void Event_TextChange();

signals:
    void mouseEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};
