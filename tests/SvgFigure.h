// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a saved chart's SVG as a user's editor would: its size, fonts, lines and texts.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a figure's SVG says of its size and its marks: the width and height as written, the
// viewBox's width, the font sizes and the stroke widths of the lines drawn (in the viewBox's
// units), the font families, the texts in order, and an XML error if any.
struct SvgFigure {
    QString width, height;
    double viewBoxWidth = 0;
    QList<double> fontSizes;
    QList<double> strokeWidths;
    QStringList fontFamilies;
    QStringList texts;
    QString error;

    // The width in mm, or NaN when it is not written in mm.
    double widthMm() const;
    // Points per unit of the viewBox at the width written.
    double pointsPerUnit() const;
    // Texts with an ASCII hyphen before a digit (a minus sign that should be U+2212).
    QStringList hyphenMinus() const;
};

SvgFigure svgFigure(const QByteArray& svg);
