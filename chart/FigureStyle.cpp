// SPDX-License-Identifier: GPL-3.0-or-later
// The figure's colours, greys and texts that every chart shares.
#include "chart/FigureStyle.h"

#include "stats/NumberText.h"

QString withMinusSigns(QString text)
{
    return text.replace(QLatin1Char('-'), QChar(0x2212));
}

QString countText(std::int64_t n)
{
    return "n = " + QString::fromStdString(NumberText::integer(n));
}

QColor groupColour(std::size_t index, bool greyscale, bool darkBackground)
{
    if (greyscale) {
        const int light[] = {90, 170, 130}, dark[] = {200, 120, 160};
        const int g = (darkBackground ? dark : light)[index % 3];
        return QColor(g, g, g);
    }
    // Paul Tol's high-contrast blue, yellow and red, made to be told apart with any common
    // colour-vision deficiency; a lighter blue on a dark background.
    const QColor onLight[] = {QColor(0, 68, 136), QColor(221, 170, 51), QColor(187, 85, 102)};
    const QColor onDark[] = {QColor(102, 153, 204), QColor(221, 170, 51), QColor(204, 102, 119)};
    return (darkBackground ? onDark : onLight)[index % 3];
}

QPalette paperPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

QColor blend(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

bool isDark(const QColor& c)
{
    return c.lightnessF() < 0.5;
}
