// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and copying what the details and the several groups' windows show: the chart alone as
// SVG, PNG at 300 or 600 dots per inch and PDF, at the figure's size; the details' page with its
// text; the texts and the sentence on the clipboard; Save... with its choice of form.
#pragma once

#include "chart/FigureStyle.h"

#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class QPainter;

// A chart saved or copied alone: how it paints into an area, its look (its width in mm, 0 for the
// size it has on the saved page), and the title the SVG carries.
struct ChartFigure {
    std::function<void(QPainter&, const QRectF&, const QPalette&)> paint;
    FigureStyle style;
    QString title;
};

// One form Save... offers: its type as the dialog lists it, the file's suffix, what a failure's
// message calls it ("The chart"), and how its bytes are made.
struct SaveForm {
    QString type;
    QString suffix;
    QString what;
    std::function<bool(QIODevice&)> write;
};

namespace ChartExport {

// The types the dialog lists.
inline const QString kPdf = "application/pdf";
inline const QString kPagePng = "image/png";
inline const QString kSvg = "image/svg+xml";
inline const QString kPng300 = "image/png;dpi=300";
inline const QString kPng600 = "image/png;dpi=600";

// The chart alone, black on white: SVG whose width is in mm and whose fonts name sans-serif after
// their family; a picture of that many dots per inch; a PDF page of the figure's size.
QByteArray svg(const ChartFigure& figure);
QImage image(const ChartFigure& figure, double dotsPerInch);
bool pdf(const ChartFigure& figure, QIODevice& device);

// One A4 page: the text above the chart, as PDF or as PNG at 150 dots per inch.
bool pagePdf(const QString& text, const ChartFigure& figure, QIODevice& device);
bool pagePng(const QString& text, const ChartFigure& figure, QIODevice& device);

// The chart's forms: PDF of the figure, SVG, PNG at 300 and 600 dots per inch.
SaveForm figurePdfForm(const ChartFigure& figure);
std::vector<SaveForm> pictureForms(const ChartFigure& figure);

// Asks for a name and a form, then writes the file whole or reports why not. A name's own
// extension decides the form (the first form of that suffix); without one, the type picked in
// the dialog does, and its suffix is added.
void save(const std::vector<SaveForm>& forms, const QString& suggestedName);

// The clipboard: the chart as a picture at 300 dots per inch and as SVG; a text with its HTML
// table; a sentence whose HTML is a fragment.
void copyChart(const ChartFigure& figure);
void copyText(const QString& text, const QString& html);
void copySentence(const QString& text, const QString& htmlFragment);

} // namespace ChartExport
