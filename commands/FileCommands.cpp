// SPDX-License-Identifier: GPL-3.0-or-later
// Save as Text, the CSV exports, Page Setup and Print: asked through the platform, written whole.
#include "commands/FileCommands.h"

#include "commands/FileWrite.h"
#include "commands/PageSettings.h"
#include "files/ExportText.h"
#include "files/ReportText.h"
#include "platform/Platform.h"
#include "stats/Module1.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace FileCommands {

namespace {

// Asks for a file of that type and writes bytes to it; a failure is reported as what could not
// be saved.
bool saveAs(const QString& mimeType, const QString& suggestedName, const std::string& bytes,
            const QString& what)
{
    const QString path = platform().saveFile({mimeType}, suggestedName);
    if (path.isEmpty()) return false;
    return FileWrite::saveWhole(path, QByteArray::fromStdString(bytes), what);
}

} // namespace

bool saveResults(const DataStore& store)
{
    return saveAs("text/plain", "Untitled", resultsText(store.data()), "The results");
}

bool exportResults(const DataStore& store)
{
    const Module1& m = store.data();
    std::vector<std::optional<TestDetails>> details;
    for (std::int64_t k = 1; k <= std::min(m.gTestCount, Module1::kMaxTests); ++k)
        details.push_back(storedTestDetails(m, k));
    return saveAs("text/csv", "Results.csv", resultsCsv(m, details), "The results");
}

bool exportGroups(const DataStore& store)
{
    return saveAs("text/csv", "Groups.csv", groupsCsv(store.data()), "The groups");
}

void pageSetup(QString& settings)
{
    QPrinter printer;
    if (!settings.isEmpty()) applyPageSettings(printer, settings);
    if (platform().pageSetup(printer)) settings = pageSettingsText(printer);
}

void print(const DataStore& store, const QString& settings)
{
    QPrinter printer;
    if (!settings.isEmpty()) applyPageSettings(printer, settings);
    if (!platform().print(printer)) return;
    const QString report = QString::fromStdString(reportText(store.data()));
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file, the report is made in memory and written as every file is.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            writer.setPdfVersion(printer.pdfVersion());
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            writer.setTitle(printer.docName());
            writer.setCreator(printer.creator());
            if (!printReport(writer, report)) {
                platform().message(QStringLiteral("The report could not be printed."));
                return;
            }
        }
        FileWrite::saveWhole(printer.outputFileName(), pdf.data(), QStringLiteral("The report"));
        return;
    }
    if (printReport(printer, report)) return;
    const QString where = printer.printerName();
    platform().message(
        where.isEmpty() ? QStringLiteral("The report could not be printed.")
                        : QStringLiteral("The report could not be printed on \"%1\".").arg(where));
}

} // namespace FileCommands
