// SPDX-License-Identifier: GPL-3.0-or-later
// The page settings kept between Page Setup and Print, and the printed report's pages.
#pragma once

#include <QString>

class QPagedPaintDevice;
class QPrinter;

// The page settings kept between Page Setup and Print, as one text of our own making: the
// printer's name and its page layout (size, orientation, margins in the layout's units).
QString pageSettingsText(const QPrinter& printer);
// Gives the printer the settings of such a text; unknown or damaged parts are left alone.
void applyPageSettings(QPrinter& printer, const QString& text);

// Draws the report on a printer (or a PDF writer): its lines from x = 50, y = 50 points, one
// line height apart, in a fixed-pitch font. A line wider than the page goes on in the next
// line, and lines below the page's printable area go on to further pages, each starting again
// at y = 50 points. A block of lines (a group: up to its empty line) that does not fit on the
// rest of a page starts on the next one, unless it is longer than a whole page. False when the
// printer could not start or finish the job.
bool printReport(QPagedPaintDevice& printer, const QString& report);
