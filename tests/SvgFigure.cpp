// SPDX-License-Identifier: GPL-3.0-or-later
// The saved SVG read back: size, fonts, lines, texts.
#include "tests/SvgFigure.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <limits>
#include <utility>

double SvgFigure::widthMm() const
{
    if (!width.endsWith("mm")) return std::numeric_limits<double>::quiet_NaN();
    // "210mm" gives 210.
    return width.chopped(2).toDouble();
}

double SvgFigure::pointsPerUnit() const
{
    // 25.4 mm and 72 points to the inch: width 210mm over a viewBox 595.28 wide gives 210 / 25.4 *
    // 72 / 595.28, about 1 point per unit.
    return widthMm() / viewBoxWidth / 25.4 * 72;
}

QStringList SvgFigure::hyphenMinus() const
{
    // Built once; it matches a hyphen before a digit anywhere in a text, so a range such as 1-2
    // matches too.
    static const QRegularExpression hyphen("-[0-9]");
    return texts.filter(hyphen);
}

SvgFigure svgFigure(const QByteArray& svg)
{
    SvgFigure read;
    QXmlStreamReader xml(svg);
    // Stroke and its width as inherited from the enclosing groups.
    QList<std::pair<QString, double>> inherited{{"none", 1}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            inherited.removeLast();
            continue;
        }
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        auto stroke = inherited.last();
        // An element's own attributes override what it inherits.
        if (a.hasAttribute("stroke")) stroke.first = a.value("stroke").toString();
        if (a.hasAttribute("stroke-width")) stroke.second = a.value("stroke-width").toDouble();
        inherited << stroke;
        if (a.hasAttribute("font-size")) read.fontSizes << a.value("font-size").toDouble();
        if (a.hasAttribute("font-family")) read.fontFamilies << a.value("font-family").toString();
        const auto name = xml.name();
        if (name == u"svg") {
            read.width = a.value("width").toString();
            read.height = a.value("height").toString();
            // The viewBox's third number: "0 0 595 842" gives 595; a missing viewBox gives 0.
            read.viewBoxWidth = a.value("viewBox").toString().split(' ').value(2).toDouble();
        } else if (name == u"text") {
            read.texts << xml.readElementText().trimmed();
            // readElementText consumes the closing tag, so no end element arrives for this text;
            // popping here keeps the stack balanced.
            inherited.removeLast();
        } else if ((name == u"path" || name == u"polyline" || name == u"line" ||
                    name == u"polygon") &&
                   stroke.first != "none") {
            // Only these shapes count, and only when stroked, with the width they inherit when
            // they set none.
            read.strokeWidths << stroke.second;
        }
    }
    // Whatever was read before the error is kept alongside it.
    if (xml.hasError()) read.error = xml.errorString();
    return read;
}
