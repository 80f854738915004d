#include "commands/FileCommands.h"

#include "commands/PageSettings.h"
#include "files/ReportText.h"
#include "platform/Platform.h"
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

bool saveResults(const DataStore& store)
{
    const QString path = platform().saveFile({"text/plain"}, "Untitled");
    if (path.isEmpty()) return false;
    // Unbuffered, so that a short write (a disk that fills up) is seen before the commit
    // replaces an existing file.
    QSaveFile file(path);
    const QByteArray text = QByteArray::fromStdString(resultsText(store.data()));
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
    } else if (file.write(text) != text.size()) {
        reason = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    }
    if (reason.isEmpty()) return true;
    platform().message(QStringLiteral("The results could not be saved to \"%1\": %2")
                           .arg(QFileInfo(path).fileName(), reason));
    return false;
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
