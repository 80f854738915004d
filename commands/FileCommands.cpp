#include "commands/FileCommands.h"

#include "commands/PageSettings.h"
#include "files/ImportReader.h"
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

ImportOutcome importFromDialog(DataStore& store)
{
    const QString path = platform().openFile({"text/plain", "application/text"});
    if (path.isEmpty()) return {};
    return importFile(store, path);
}

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// Stores what the reader hands over, as typing and storing would, until the store is full.
class ImportStore {
public:
    explicit ImportStore(DataStore& store)
        : m_store(store)
        , m_typed(store.data().gCount)
    {
    }

    // False once the import must stop; limit then says why.
    bool take(ImportReader& reader)
    {
        for (const ImportReader::Item& item : reader.take()) {
            if (!m_limit.isEmpty()) return false;
            if (reader.layout() == ImportReader::Layout::Results && m_typed > 0) {
                // Its groups are restored exactly as written, so none may join typed values.
                m_limit = QStringLiteral("Store the values being typed before reopening a "
                                         "saved results file");
            } else if (item.isTest) {
                storeTest(item);
            } else {
                storeGroup(item);
            }
        }
        return m_limit.isEmpty();
    }

    QString limit() const { return m_limit; }
    std::optional<TestRun>& lastTest() { return m_lastTest; }
    void setLimit(const QString& limit)
    {
        if (m_limit.isEmpty()) m_limit = limit;
    }

private:
    void storeGroup(const ImportReader::Item& item)
    {
        // Nothing of a group is added unless all of it fits.
        const std::int64_t count = static_cast<std::int64_t>(
            std::min(item.count, static_cast<std::size_t>(Module1::kMaxValues) + 1));
        if (const char* refusal = m_store.data().noRoomForValues(count)) {
            m_limit = refusal;
            return;
        }
        m_store.addValues(item.values.data(), static_cast<std::int64_t>(item.values.size()));
        m_numbers.push_back(m_store.data().gGroupNumber);
        m_store.storeGroup();
    }

    // A saved t-test row runs again on the restored groups, as the t-test window runs it.
    void storeTest(const ImportReader::Item& item)
    {
        if (item.first >= m_numbers.size() || item.second >= m_numbers.size()) return;
        if (const char* refusal = m_store.data().noRoomForTest()) {
            m_limit = refusal;
            return;
        }
        m_lastTest = CalculateT(m_store, m_numbers[item.first], m_numbers[item.second]);
    }

    DataStore& m_store;
    std::optional<TestRun> m_lastTest;
    std::int64_t m_typed;
    std::vector<std::int64_t> m_numbers; // group numbers given to this import's groups
    QString m_limit;
};

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ImportOutcome importFile(DataStore& store, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray native = QFile::encodeName(path);
    // A pipe, a device, a folder or a socket could block or never end: only ordinary files are
    // read. Opening without blocking and looking again at what was opened closes the gap between
    // the two looks.
    const QString notOrdinary =
        QStringLiteral("\"%1\" is not an ordinary file (it is a folder, a device, a pipe or a "
                       "socket) and was not read.")
            .arg(name);
    struct stat status {};
    if (::stat(native.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        platform().message(notOrdinary);
        return {};
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        platform().message(
            QStringLiteral("\"%1\" could not be opened: %2").arg(name, errorText(errno)));
        return {};
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        platform().message(notOrdinary);
        return {};
    }

    ImportReader reader(static_cast<std::size_t>(Module1::kMaxValues),
                        static_cast<std::size_t>(Module1::kMaxGroups));
    ImportStore importer(store);
    std::unique_ptr<Progress> progress =
        platform().progress(QStringLiteral("Importing \"%1\"...").arg(name));
    std::vector<char> buffer(kChunk);
    auto finishReading = [&] {
        reader.finish();
        if (importer.take(reader) && reader.columnsPastLimit())
            importer.setLimit(Module1::kTooManyGroups);
    };
    qint64 done = 0;
    bool notText = false;
    while (true) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            importer.setLimit(QStringLiteral("\"%1\" could not be read to its end: %2")
                                  .arg(name, errorText(errno)));
            break;
        }
        if (got == 0) {
            finishReading();
            break;
        }
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
        if (done == 0 && bytes.find('\0') != std::string_view::npos) {
            notText = true;
            break;
        }
        reader.feed(bytes);
        if (!importer.take(reader)) break;
        done += got;
        if (!progress->update(done, status.st_size)) break; // cancelled: what is stored stays
    }
    progress.reset(); // the dialog closes before the message shows
    if (notText) {
        platform().message(QStringLiteral("\"%1\" is not a text file.").arg(name));
        return {};
    }
    const std::string message = importMessage(importer.limit().toStdString(), reader);
    if (!message.empty()) platform().message(QString::fromStdString(message));
    return {std::move(importer.lastTest())};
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
