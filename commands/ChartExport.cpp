// SPDX-License-Identifier: GPL-3.0-or-later
// The chart and the details' page in every saved and copied form, and Save...'s choice of form.
#include "commands/ChartExport.h"

#include "commands/FileWrite.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Every saved form paints in the same units, 150 to the inch, so that text, dots, bars and caps
// come out at the same physical size in the PDF, the PNG and the SVG.
constexpr double kPageDpi = 150;
const QSizeF kPage(210 / 25.4 * kPageDpi, 297 / 25.4 * kPageDpi); // A4
constexpr double kPageMargin = 0.4 * kPageDpi;
const QRectF kPrintable(kPageMargin, kPageMargin, kPage.width() - 2 * kPageMargin,
                        kPage.height() - 2 * kPageMargin);
// The chart's place on the page; at the Screen size the chart alone is saved at this size.
const QRectF kChartArea(kPrintable.left(), kPrintable.top() + kPrintable.height() * 0.42,
                        kPrintable.width(), kPrintable.height() * 0.55);
const int kPageFontPixels = int(kPrintable.width() / 60);

// The chart alone in the page's units: at the size it has on the page, in the page's font, or at
// a journal's width in mm (as high as four fifths of that) with 8 pt text, whatever the width.
struct Size {
    QSizeF size;
    int fontPixels = 0;
};

Size sizeOf(const FigureStyle& style)
{
    if (!(style.widthMm > 0)) return {kChartArea.size(), kPageFontPixels};
    const double width = style.widthMm / 25.4 * kPageDpi;
    return {QSizeF(width, width * kFigureAspect), int(std::lround(8.0 / 72 * kPageDpi))};
}

void paintAlone(QPainter& painter, const ChartFigure& figure)
{
    const Size size = sizeOf(figure.style);
    QFont font = painter.font();
    font.setPixelSize(size.fontPixels);
    painter.setFont(font);
    // A tenth of an inch of white around it, so that no renderer's text reaches the edge.
    const QRectF canvas(QPointF(0, 0), size.size);
    const double margin = 0.1 * kPageDpi;
    painter.fillRect(canvas, Qt::white);
    figure.paint(painter, canvas.adjusted(margin, margin, -margin, -margin), paperPalette());
}

void paintPage(QPainter& painter, const QString& text, const ChartFigure& figure)
{
    QFont font = painter.font();
    font.setPixelSize(kPageFontPixels);
    painter.setFont(font);
    const QRectF textArea(kPrintable.left(), kPrintable.top(), kPrintable.width(),
                          kPrintable.height() * 0.4);
    painter.setPen(Qt::black);
    painter.drawText(textArea, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    figure.paint(painter, kChartArea, paperPalette());
}

bool writePdf(QIODevice& device, const QPageSize& page, const QString& title,
              const std::function<void(QPainter&)>& paint)
{
    QPdfWriter writer(&device);
    writer.setPageSize(page);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator("VarimoX");
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.scale(writer.resolution() / kPageDpi, writer.resolution() / kPageDpi);
    paint(painter);
    return painter.end();
}

QImage blankImage(QSize size, double dotsPerInch)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

namespace ChartExport {

QByteArray svg(const ChartFigure& figure)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The size in hundredths of the page's units, so that the width in mm comes out exact to
    // 0.001 mm; the drawing stays in the page's units.
    const QSizeF size = sizeOf(figure.style).size;
    svg.setResolution(int(100 * kPageDpi));
    svg.setSize((100 * size).toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setTitle(figure.title);
    svg.setDescription("Made by VarimoX");
    QPainter painter(&svg);
    paintAlone(painter, figure);
    painter.end();
    // The font's family, then the generic family, so that an editor without it never falls back
    // to a serif face.
    QString text = QString::fromUtf8(buffer.data());
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    text.replace(family, QStringLiteral("font-family=\"'\\1', sans-serif\""));
    return text.toUtf8();
}

QImage image(const ChartFigure& figure, double dotsPerInch)
{
    const double scale = dotsPerInch / kPageDpi;
    const QSizeF size = sizeOf(figure.style).size * scale;
    QImage image = blankImage(
        QSize(int(std::lround(size.width())), int(std::lround(size.height()))), dotsPerInch);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintAlone(painter, figure);
    return image;
}

bool pdf(const ChartFigure& figure, QIODevice& device)
{
    const QSizeF size = sizeOf(figure.style).size / kPageDpi * 25.4;
    return writePdf(device, QPageSize(size, QPageSize::Millimeter, "Figure", QPageSize::ExactMatch),
                    figure.title, [&](QPainter& painter) { paintAlone(painter, figure); });
}

bool pagePdf(const QString& text, const ChartFigure& figure, QIODevice& device)
{
    return writePdf(device, QPageSize(QPageSize::A4), figure.title,
                    [&](QPainter& painter) { paintPage(painter, text, figure); });
}

bool pagePng(const QString& text, const ChartFigure& figure, QIODevice& device)
{
    QImage image = blankImage(kPage.toSize(), kPageDpi);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(painter, text, figure);
    }
    return image.save(&device, "PNG");
}

SaveForm figurePdfForm(const ChartFigure& figure)
{
    return {kPdf, "pdf", "The chart", [figure](QIODevice& d) { return pdf(figure, d); }};
}

std::vector<SaveForm> pictureForms(const ChartFigure& figure)
{
    auto png = [figure](double dpi) {
        return [figure, dpi](QIODevice& d) { return image(figure, dpi).save(&d, "PNG"); };
    };
    return {{kSvg, "svg", "The chart", [figure](QIODevice& d) { return d.write(svg(figure)) > 0; }},
            {kPng300, "png", "The chart", png(300)},
            {kPng600, "png", "The chart", png(600)}};
}

void save(const std::vector<SaveForm>& forms, const QString& suggestedName)
{
    if (forms.empty()) return;
    QStringList types;
    for (const SaveForm& f : forms)
        types << f.type;
    QString type;
    QString path = platform().saveFile(types, suggestedName, &type);
    if (path.isEmpty()) return;
    auto chosen =
        std::find_if(forms.begin(), forms.end(), [&](const SaveForm& f) { return f.type == type; });
    if (chosen == forms.end()) chosen = forms.begin();
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto bySuffix = std::find_if(forms.begin(), forms.end(),
                                       [&](const SaveForm& f) { return f.suffix == suffix; });
    if (bySuffix == forms.end())
        path += "." + chosen->suffix;
    else if (chosen->suffix != suffix)
        chosen = bySuffix;
    // Made in memory, then written as every file is: whole, or the old file left as it was.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!chosen->write(bytes)) {
        platform().message(FileWrite::failureMessage(
            chosen->what, path, QStringLiteral("it could not be drawn in memory")));
        return;
    }
    FileWrite::saveWhole(path, bytes.data(), chosen->what);
}

void copyChart(const ChartFigure& figure)
{
    auto* data = new QMimeData;
    data->setImageData(image(figure, 300));
    data->setData("image/svg+xml", svg(figure));
    QGuiApplication::clipboard()->setMimeData(data);
}

void copyText(const QString& text, const QString& html)
{
    // Text for plain editors, a table for word processors and spreadsheets.
    auto* data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty()) data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
}

void copySentence(const QString& text, const QString& htmlFragment)
{
    copyText(text, "<html><head><meta charset=\"utf-8\"/></head><body>" + htmlFragment +
                       "</body></html>");
}

} // namespace ChartExport
