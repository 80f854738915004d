// SPDX-License-Identifier: GPL-3.0-or-later
// At most one open window per class.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

// At most one open window per class. Referring to a window by its class reaches the open one or
// creates, places and shows a new one in its initial state; closing destroys it. A window that
// was closed in the current event is hidden and already counts as closed.
template <class W> QPointer<W>& instanceSlot()
{
    static QPointer<W> slot;
    return slot;
}

// The open window of that class, or nullptr.
template <class W> W* openInstance()
{
    W* w = instanceSlot<W>().data();
    return (w && !w->isHidden()) ? w : nullptr;
}

// The window last brought to the front with the keyboard, which keeps it while the platform has
// not activated it yet.
inline QPointer<QWidget>& keyboardWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The open window, or a new one that is created from the arguments, placed and shown (but not
// raised). A window opens without the keyboard: one that opens because of what the user did in
// another (the data summary at a store, the details following a test) must not take the keys
// typed next in that one; bringToFront() gives it the keyboard where the user asked for it.
template <class W, class... Args> W* openOrCreateInstance(Args&&... args)
{
    if (W* w = openInstance<W>()) return w;
    auto* w = new W(std::forward<Args>(args)...);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    QWidget* active = QApplication::activeWindow();
    if (!active) active = keyboardWindow().data();
    instanceSlot<W>() = w;
    w->Event_Open();
    w->show();
    // A window manager that does not honour the request, and the offscreen platform, activate
    // every window shown: the keyboard goes back to the window that had it.
    if (active && active != w && active->isVisible()) active->activateWindow();
    return w;
}

// Shows the window in front of the others, leaving the keyboard where it is.
template <class W> W* showInFront(W* w)
{
    w->show();
    w->raise();
    return w;
}

// Shows the window and brings it to the front, with the keyboard.
template <class W> W* bringToFront(W* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    keyboardWindow() = w;
    return w;
}

// openOrCreateInstance(), brought to the front.
template <class W, class... Args> W* showInstance(Args&&... args)
{
    W* w = openOrCreateInstance<W>(std::forward<Args>(args)...);
    w->raise();
    w->activateWindow();
    keyboardWindow() = w;
    return w;
}

template <class W> void closeInstance()
{
    if (W* w = openInstance<W>()) w->close();
}
