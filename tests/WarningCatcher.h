// SPDX-License-Identifier: GPL-3.0-or-later
// Catches the warnings Qt prints while a painting or a save runs, for suites that must see none.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every warning Qt prints (QPainter complains there about coordinates that are not
// finite) while it lives.
class WarningCatcher {
public:
    WarningCatcher()
    {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(handler);
        s_previous = m_previous;
    }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg &&
            !text.startsWith("This plugin does not support"))
            s_warnings << text;
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
};
