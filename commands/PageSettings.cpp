// SPDX-License-Identifier: GPL-3.0-or-later
// The page settings as a text of our own, and the report printed page by page.
#include "commands/PageSettings.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QUrlQuery>

QString pageSettingsText(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    // In the layout's own units: in points Qt rounds them to whole points.
    const QMarginsF margins = layout.margins();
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
    query.addQueryItem("units", QString::number(int(layout.units())));
    return query.toString(QUrl::FullyEncoded);
}

void applyPageSettings(QPrinter& printer, const QString& text)
{
    const QUrlQuery query(text);
    if (query.hasQueryItem("printer"))
        printer.setPrinterName(query.queryItemValue("printer", QUrl::FullyDecoded));

    const QStringList size = query.queryItemValue("size").split('x');
    if (size.size() == 2) {
        bool wOk = false, hOk = false;
        const QSizeF points(size[0].toDouble(&wOk), size[1].toDouble(&hOk));
        if (wOk && hOk && points.width() > 0 && points.height() > 0)
            printer.setPageSize(QPageSize(points, QPageSize::Point,
                                          query.queryItemValue("page", QUrl::FullyDecoded),
                                          QPageSize::FuzzyMatch));
    }
    const QString orientation = query.queryItemValue("orientation");
    if (orientation == "landscape" || orientation == "portrait")
        printer.setPageOrientation(orientation == "landscape" ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    const QStringList m = query.queryItemValue("margins").split(',');
    bool unitsOk = false;
    const int units = query.queryItemValue("units").toInt(&unitsOk);
    if (m.size() == 4)
        printer.setPageMargins(
            QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()),
            unitsOk && units >= QPageLayout::Millimeter && units <= QPageLayout::Cicero
                ? QPageLayout::Unit(units)
                : QPageLayout::Point);
}

namespace {

// Splits a line that is wider than width into pieces that fit, each broken after the last
// ", " or blank that fits (or, in a single field wider than the page, where the width ends).
QStringList wrapped(const QString& line, const QFontMetricsF& metrics, double width)
{
    QStringList pieces;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        // The longest prefix that fits, found by halving; at least one character.
        qsizetype fits = 1;
        qsizetype tooLong = rest.size();
        while (tooLong - fits > 1) {
            const qsizetype middle = (fits + tooLong) / 2;
            (metrics.horizontalAdvance(rest.left(middle)) <= width ? fits : tooLong) = middle;
        }
        qsizetype cut = fits;
        const qsizetype blank = rest.lastIndexOf(QChar(' '), fits - 1);
        if (blank > 0) cut = blank + 1;
        // Blanks at a break belong to neither piece.
        qsizetype next = cut;
        while (next < rest.size() && rest[next] == QChar(' '))
            ++next;
        QString piece = rest.left(cut);
        while (piece.endsWith(QChar(' ')))
            piece.chop(1);
        pieces << piece;
        rest = rest.mid(next);
        if (rest.isEmpty()) return pieces;
    }
    pieces << rest;
    return pieces;
}

} // namespace

namespace {

// The report's lines in blocks, each up to and including an empty line, every line split into
// the pieces that fit across the page.
QList<QStringList> blocksOfPieces(const QString& report, const QFontMetricsF& metrics, double width)
{
    QStringList lines = report.split(QChar(13));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the report ends with a carriage return
    QList<QStringList> blocks(1);
    for (const QString& line : std::as_const(lines)) {
        blocks.back() += wrapped(line, metrics, width);
        if (line.isEmpty()) blocks.append(QStringList());
    }
    if (blocks.back().isEmpty()) blocks.removeLast();
    return blocks;
}

// A block's pieces up to its last one that shows: its closing empty line may fall off a page.
qsizetype shownPieces(const QStringList& block)
{
    qsizetype shown = block.size();
    while (shown > 0 && block[shown - 1].isEmpty())
        --shown;
    return shown;
}

} // namespace

bool printReport(QPagedPaintDevice& printer, const QString& report)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont font = QFontDatabase::families().contains("Monaco")
                     ? QFont("Monaco")
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFixedPitch(true);
    painter.setFont(font);
    const int resolution = printer.logicalDpiY();
    const QRectF page = printer.pageLayout().paintRectPixels(resolution);
    const QRectF area(0, 0, page.width(), page.height());
    painter.setClipRect(area);

    const double pointsToPixels = resolution / 72.0;
    const QFontMetricsF metrics(font, &printer);
    const double x = 50 * pointsToPixels;
    const double firstTop = 50 * pointsToPixels;
    // The height n pieces take from their top: the last one needs only its own height.
    auto heightOf = [&metrics](qsizetype n) {
        return n <= 0 ? 0.0 : double(n - 1) * metrics.lineSpacing() + metrics.height();
    };
    // A long block starts on a page that has room for at least its first lines.
    constexpr qsizetype kFirstLines = 3;
    double top = firstTop;
    bool pageUsed = false;
    auto nextPage = [&]() {
        if (!printer.newPage()) return false;
        top = firstTop;
        pageUsed = false;
        return true;
    };
    for (const QStringList& block : blocksOfPieces(report, metrics, area.width() - x)) {
        const qsizetype shown = shownPieces(block);
        const bool fitsOnAPage = firstTop + heightOf(shown) <= area.bottom();
        const qsizetype wanted = fitsOnAPage ? shown : std::min(shown, kFirstLines);
        if (pageUsed && top + heightOf(wanted) > area.bottom() && !nextPage()) {
            painter.end();
            return false;
        }
        for (const QString& piece : block) {
            // What does not fit on this page goes on to the next, from the same top; an empty
            // line never starts a page.
            if (pageUsed && top + metrics.height() > area.bottom()) {
                if (piece.isEmpty()) continue;
                if (!nextPage()) {
                    painter.end();
                    return false;
                }
            }
            if (!pageUsed && piece.isEmpty()) continue;
            painter.drawText(QPointF(x, top + metrics.ascent()), piece);
            top += metrics.lineSpacing();
            pageUsed = true;
        }
    }
    return painter.end();
}
