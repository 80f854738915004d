/*
 * Turns a printer's page setup into a URL query string and back, and prints a report text onto one
 * page. pageSettingsText writes the printer name, page key, size, orientation and margins, with
 * size and margins in points. applyPageSettings reads such a string and sets only the items it
 * finds in the expected form. printReport draws the report's carriage-return separated lines in a
 * fixed-pitch font, 50 points in from the top left of the printable area, and stops at the first
 * line that would pass the bottom.
 */
#include "files/PageSettings.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QUrlQuery>

// The numbers are written with arg's default formatting; a page of 200 by 300 points gives
// "size=200x300".
QString pageSettingsText(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QUrlQuery query;
    query.addQueryItem("printer", printer.printerName());
    query.addQueryItem("page", layout.pageSize().key());
    query.addQueryItem("size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    query.addQueryItem("orientation",
                       layout.orientation() == QPageLayout::Landscape ? "landscape" : "portrait");
    query.addQueryItem("margins", QStringLiteral("%1,%2,%3,%4")
                                      .arg(margins.left())
                                      .arg(margins.top())
                                      .arg(margins.right())
                                      .arg(margins.bottom()));
    return query.toString(QUrl::FullyEncoded);
}

void applyPageSettings(QPrinter& printer, const QString& text)
{
    const QUrlQuery query(text);
    // Missing items leave the printer as it is; the name is decoded fully because it was written
    // fully encoded.
    if (query.hasQueryItem("printer"))
        printer.setPrinterName(query.queryItemValue("printer", QUrl::FullyDecoded));

    // A missing size splits into one empty field, so the size count check skips it.
    const QStringList size = query.queryItemValue("size").split('x');
    if (size.size() == 2) {
        bool wOk = false, hOk = false;
        const QSizeF points(size[0].toDouble(&wOk), size[1].toDouble(&hOk));
        // The stored page key names the size, and FuzzyMatch lets a size close to a standard one
        // take that standard size.
        if (wOk && hOk && points.width() > 0 && points.height() > 0)
            printer.setPageSize(QPageSize(points, QPageSize::Point,
                                          query.queryItemValue("page", QUrl::FullyDecoded),
                                          QPageSize::FuzzyMatch));
    }
    const QString orientation = query.queryItemValue("orientation");
    // Any other orientation text is ignored.
    if (orientation == "landscape" || orientation == "portrait")
        printer.setPageOrientation(orientation == "landscape" ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    const QStringList m = query.queryItemValue("margins").split(',');
    if (m.size() == 4)
        printer.setPageMargins(
            QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()),
            QPageLayout::Point);
}

void printReport(QPrinter& printer, const QString& report)
{
    QPainter painter;
    // If the printer cannot be opened, nothing is drawn.
    if (!painter.begin(&printer)) return;
    QFont font = QFontDatabase::families().contains("Monaco")
                     ? QFont("Monaco")
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFixedPitch(true);
    painter.setFont(font);
    // The paintable rectangle is in device pixels; painter coordinates start at its top left, so
    // the area is placed at the origin.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    painter.setClipRect(area);

    // 72 points to an inch: at 300 dpi the 50-point margin is about 208 pixels.
    const double pointsToPixels = printer.resolution() / 72.0;
    const QFontMetricsF metrics(font, &printer);
    const double x = 50 * pointsToPixels;
    double top = 50 * pointsToPixels;
    QStringList lines = report.split(QChar(13));
    // The closing carriage return leaves an empty last piece, which would otherwise be drawn as an
    // empty line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the report ends with a carriage return
    for (const QString& line : std::as_const(lines)) {
        // Text is drawn at its baseline, one ascent below the line's top; lines past the bottom
        // are dropped, not carried to a second page.
        if (top + metrics.height() > area.bottom()) break; // one page only
        painter.drawText(QPointF(x, top + metrics.ascent()), line);
        top += metrics.lineSpacing();
    }
    painter.end();
}
