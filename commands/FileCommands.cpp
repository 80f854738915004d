// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/FileCommands.h"

#include "commands/PageSettings.h"
#include "files/ExportText.h"
#include "files/ReportText.h"
#include "platform/Platform.h"
#include "stats/Module1.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileCommands {

namespace {

// Writes bytes to path, replacing an existing file only by a complete new one. The reason it
// failed, or an empty text.
QString writeWhole(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so that a short write (a disk that fills up) is seen before the commit
    // replaces an existing file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason =
            file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}

// Asks for a file of that type and writes bytes to it; a failure is reported as what could not
// be saved.
bool saveAs(const QString& mimeType, const QString& suggestedName, const std::string& bytes,
            const QString& what)
{
    const QString path = platform().saveFile({mimeType}, suggestedName);
    if (path.isEmpty()) return false;
    const QString reason = writeWhole(path, QByteArray::fromStdString(bytes));
    if (reason.isEmpty()) return true;
    platform().message(QStringLiteral("%1 could not be saved to \"%2\": %3")
                           .arg(what, QFileInfo(path).fileName(), reason));
    return false;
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
    if (printReport(printer, QString::fromStdString(reportText(store.data())))) return;
    const QString where = printer.outputFormat() == QPrinter::PdfFormat
                              ? QFileInfo(printer.outputFileName()).fileName()
                              : printer.printerName();
    platform().message(
        where.isEmpty() ? QStringLiteral("The report could not be printed.")
                        : QStringLiteral("The report could not be printed on \"%1\".").arg(where));
}

} // namespace FileCommands
