// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures read from the resources on first use, the finer ones on a scaled screen.
#include "app/Pictures.h"

#include <QGuiApplication>

namespace Pictures {
namespace {
int readCount = 0;

const QImage& load(QImage& slot, const char* file)
{
    if (slot.isNull()) {
        ++readCount;
        const QString name = QString(":/") + file;
        if (qApp && qApp->devicePixelRatio() > 1.0) {
            const qsizetype dot = name.lastIndexOf('.');
            if (slot.load(name.left(dot) + "@2x" + name.mid(dot))) slot.setDevicePixelRatio(2.0);
        }
        if (slot.isNull()) slot.load(name);
    }
    return slot;
}
} // namespace

const QImage& formula1()
{
    static QImage picture;
    return load(picture, "formula.jpg");
}

const QImage& Splash()
{
    static QImage picture;
    return load(picture, "Splash.jpg");
}

int reads()
{
    return readCount;
}

} // namespace Pictures
