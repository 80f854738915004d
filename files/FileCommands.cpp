/*
 * Carries out the file commands through the platform's dialogs: saving the results text, importing
 * a text file of groups into the data entry window, and setting up and printing the report. Each
 * failure is told to the user in one message box, and the command returns. An import adds each
 * group's values to gData one at a time, asks the window to recalculate after each value, and
 * stores the group before the next is taken. Page settings travel as text that pageSetup rewrites
 * and print applies.
 */
#include "files/FileCommands.h"

#include "entry/DataEntryWindow.h"
#include "files/ImportReader.h"
#include "files/PageSettings.h"
#include "files/ReportText.h"
#include "platform/Platform.h"
#include "stats/Module1.h"
#include "windows/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>

#include <cerrno>

using namespace Module1;

namespace FileCommands {

void saveResults()
{
    const QString path = platform().saveFile({"text/plain"}, "Untitled");
    if (path.isEmpty()) return;
    // Unbuffered, so that a short write (a disk that fills up) is seen before the commit
    // replaces an existing file.
    QSaveFile file(path);
    const QByteArray text = QByteArray::fromStdString(resultsText());
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
    } else if (file.write(text) != text.size()) {
        // When the write falls short without a device error, errno gives the reason. cancelWriting
        // then discards the new content instead of committing it.
        reason = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    }
    // Only the first failing step sets reason, so the message names that step alone.
    if (!reason.isEmpty())
        platform().message(QStringLiteral("The results could not be saved to \"%1\": %2")
                               .arg(QFileInfo(path).fileName(), reason));
}

void importFromDialog()
{
    const QString path = platform().openFile({"text/plain", "application/text"});
    if (!path.isEmpty()) importFile(path);
}

void importFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform().message(QStringLiteral("\"%1\" could not be opened: %2")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
        return;
    }
    const QByteArray data = file.readAll();
    const std::string_view bytes(data.constData(), static_cast<std::size_t>(data.size()));
    // Bytes that do not look like text are refused before anything is added.
    if (!looksLikeText(bytes)) {
        platform().message(
            QStringLiteral("\"%1\" is not a text file.").arg(QFileInfo(path).fileName()));
        return;
    }
    DataEntryWindow* window = instance<DataEntryWindow>();
    for (const ImportItem& item : readImport(bytes, kMaxValues)) {
        // A refused item is told to the user, and the import goes on with the next item.
        if (item.refused) {
            platform().message("Input file incorrectly formatted");
            continue;
        }
        // Nothing of a line is added unless all of it fits.
        if (!groupNumberValid()) {
            platform().message(kTooManyGroups);
            return;
        }
        // kMaxValues - gCount is the room left in gData. With room for 10, an item of 11 values
        // stops the import with none of them added, while the groups stored before it stay.
        if (item.valueCount > static_cast<std::size_t>(kMaxValues - gCount)) {
            platform().message(kTooManyValues);
            return;
        }
        // gCount is raised before each store, so values fill gData from index 1 upward. Store is
        // called once all of the group's values are in.
        for (const double v : item.values) {
            gCount = gCount + 1;
            gData[gCount] = v;
            window->Calculate();
        }
        window->Store();
    }
}

// settings is the page settings as text, read in and written back. It changes only when the dialog
// is accepted.
void pageSetup(QString& settings)
{
    QPrinter printer;
    if (!settings.isEmpty()) applyPageSettings(printer, settings);
    if (platform().pageSetup(printer)) settings = pageSettingsText(printer);
}

void print(const QString& settings)
{
    QPrinter printer;
    if (!settings.isEmpty()) applyPageSettings(printer, settings);
    if (!platform().print(printer)) return;
    if (printReport(printer, QString::fromStdString(reportText()))) return;
    // On failure, the message names the PDF file or the printer, or neither when that name is
    // empty.
    const QString where = printer.outputFormat() == QPrinter::PdfFormat
                              ? QFileInfo(printer.outputFileName()).fileName()
                              : printer.printerName();
    platform().message(
        where.isEmpty() ? QStringLiteral("The report could not be printed.")
                        : QStringLiteral("The report could not be printed on \"%1\".").arg(where));
}

} // namespace FileCommands
