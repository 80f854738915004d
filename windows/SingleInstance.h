// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The open window, or a new one that is created from the arguments, placed and shown (but not
// raised).
template <class W, class... Args> W* openOrCreateInstance(Args&&... args)
{
    if (W* w = openInstance<W>()) return w;
    auto* w = new W(std::forward<Args>(args)...);
    w->setAttribute(Qt::WA_DeleteOnClose);
    instanceSlot<W>() = w;
    w->Event_Open();
    w->show();
    return w;
}

// Shows the window and brings it to the front, with the keyboard.
template <class W> W* bringToFront(W* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// openOrCreateInstance(), brought to the front.
template <class W, class... Args> W* showInstance(Args&&... args)
{
    W* w = openOrCreateInstance<W>(std::forward<Args>(args)...);
    w->raise();
    w->activateWindow();
    return w;
}

template <class W> void closeInstance()
{
    if (W* w = openInstance<W>()) w->close();
}
