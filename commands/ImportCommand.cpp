// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ImportCommand.h"

#include "commands/TestCommand.h"
#include "files/ImportLayout.h"
#include "files/PairsReader.h"
#include "files/ResultsReader.h"
#include "files/SheetTable.h"
#include "platform/Platform.h"
#include "sheets/Spreadsheet.h"
#include "store/DataStore.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ImportCommand {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
const auto kMaxValues = static_cast<std::size_t>(Module1::kMaxValues);
const auto kMaxGroups = static_cast<std::size_t>(Module1::kMaxGroups);

const QString kTypedBeforeTable = QStringLiteral(
    "Store the values being typed before importing a table: its groups are stored as they stand "
    "in it, and typed values would join the first.");

// Stores what a reader hands over, as typing and storing would, until the store is full.
class ImportStore {
public:
    ImportStore(DataStore& store, bool exact)
        : m_store(store)
        , m_exact(exact)
    {
    }

    // False once the import must stop; limit then says why.
    bool take(std::vector<ImportItem> items)
    {
        for (const ImportItem& item : items) {
            if (!m_limit.isEmpty()) return false;
            if (m_exact && m_store.data().gCount > 0) {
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
    void storeGroup(const ImportItem& item)
    {
        // Nothing of a group is added unless all of it fits.
        const auto count = static_cast<std::int64_t>(std::min(item.count, kMaxValues + 1));
        if (const char* refusal = m_store.data().noRoomForValues(count)) {
            m_limit = refusal;
            return;
        }
        m_store.addValues(item.values.data(), static_cast<std::int64_t>(item.values.size()));
        m_numbers.push_back(m_store.data().gGroupNumber);
        m_store.storeGroup(item.name);
    }

    // A saved t-test row runs again on the restored groups, as the t-test window runs it.
    void storeTest(const ImportItem& item)
    {
        if (item.first >= m_numbers.size() || item.second >= m_numbers.size()) return;
        if (const char* refusal = m_store.data().noRoomForTest()) {
            m_limit = refusal;
            return;
        }
        if (auto run =
                TestCommand::rerunStored(m_store, m_numbers[item.first], m_numbers[item.second]))
            m_lastTest = std::move(run);
    }

    DataStore& m_store;
    bool m_exact;
    std::vector<std::int64_t> m_numbers; // group numbers given to this import's groups
    std::optional<TestRun> m_lastTest;
    QString m_limit;
};

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void showMessage(const QString& limit, const ImportReport& report)
{
    const std::string message = importMessage(limit.toStdString(), report);
    if (!message.empty()) platform().message(QString::fromStdString(message));
}

// The groups of a table, as the user chose to read it in the preview. Nothing is stored when
// the user cancels.
void importTable(DataStore& store, ImportPreview& preview)
{
    preview.firstGroupNumber = store.data().gGroupNumber;
    preview.roomForGroups = static_cast<std::size_t>(
        std::max<std::int64_t>(0, Module1::kMaxGroups + 1 - store.data().gGroupNumber));
    if (!platform().importPreview(preview)) return;
    ImportReport report;
    std::vector<ImportItem> items = preview.read(report);
    ImportStore importer(store, false);
    if (importer.take(std::move(items)) && report.groupsPastLimit)
        importer.setLimit(Module1::kTooManyGroups);
    showMessage(importer.limit(), report);
}

// Reads a file's bytes as they come, with the progress dialog; false when the user cancelled or
// the file could not be read (error then says why).
class FileBytes {
public:
    FileBytes(int fd, qint64 size, const QString& name)
        : m_fd(fd)
        , m_size(size)
        , m_progress(platform().progress(QStringLiteral("Importing \"%1\"...").arg(name)))
        , m_buffer(kChunk)
    {
    }

    // The next bytes, empty at the end of the file or when reading stopped.
    std::string_view next()
    {
        if (m_stopped) return {};
        while (true) {
            const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                m_error = errno;
                m_stopped = true;
                return {};
            }
            if (got == 0) {
                m_ended = true;
                return {};
            }
            m_done += got;
            // Cancelled: what is stored stays.
            if (!m_progress->update(m_done, m_size)) m_stopped = true;
            return {m_buffer.data(), static_cast<std::size_t>(got)};
        }
    }
    bool ended() const { return m_ended; }
    bool cancelled() const { return m_stopped && m_error == 0; }
    int error() const { return m_error; }
    qint64 done() const { return m_done; }
    // The dialog closes before any other dialog or message shows.
    void closeProgress() { m_progress.reset(); }

private:
    int m_fd;
    qint64 m_size;
    std::unique_ptr<Progress> m_progress;
    std::vector<char> m_buffer;
    qint64 m_done = 0;
    bool m_ended = false;
    bool m_stopped = false;
    int m_error = 0;
};

// Streams a file through the reader of its layout, starting with the bytes already read.
ImportOutcome streamFile(DataStore& store, FileBytes& file, std::string_view start,
                         ImportLayout layout, const QString& name)
{
    std::unique_ptr<ImportReader> reader;
    if (layout == ImportLayout::Results)
        reader = std::make_unique<ResultsReader>(kMaxValues, kMaxGroups);
    else
        reader = std::make_unique<PairsReader>(kMaxValues, kMaxGroups);
    ImportStore importer(store, layout == ImportLayout::Results);
    LineScanner scanner(*reader);
    scanner.feed(start);
    bool going = importer.take(reader->take());
    while (going) {
        const std::string_view bytes = file.next();
        if (bytes.empty()) break;
        scanner.feed(bytes);
        going = importer.take(reader->take());
    }
    if (file.error() != 0)
        importer.setLimit(QStringLiteral("\"%1\" could not be read to its end: %2")
                              .arg(name, errorText(file.error())));
    if (going && file.ended()) {
        scanner.finish();
        reader->finish(scanner.emptyFile());
        importer.take(reader->take());
    }
    file.closeProgress();
    showMessage(importer.limit(), reader->report());
    return {std::move(importer.lastTest())};
}

// A spreadsheet file: its sheets read whole, then the preview of the first that holds cells.
ImportOutcome importSpreadsheet(DataStore& store, const QString& path, const QString& name)
{
    Spreadsheet::Workbook book;
    {
        const std::unique_ptr<Progress> progress =
            platform().progress(QStringLiteral("Importing \"%1\"...").arg(name));
        book = Spreadsheet::read(path, name, [&progress](qint64 done, qint64 total) {
            return progress->update(done, total);
        });
    }
    if (book.cancelled) return {};
    if (!book.refusal.isEmpty()) {
        platform().message(book.refusal);
        return {};
    }
    const auto first = std::find_if(book.sheets.begin(), book.sheets.end(),
                                    [](const Spreadsheet::Sheet& s) { return s.holdsCells; });
    if (first == book.sheets.end()) {
        platform().message(
            QStringLiteral("\"%1\" holds no filled cells: there is nothing to import.").arg(name));
        return {};
    }
    if (store.data().gCount > 0) {
        platform().message(kTypedBeforeTable);
        return {};
    }
    const auto chosen = static_cast<std::size_t>(first - book.sheets.begin());
    std::string text = std::move(first->text);
    const TableFormat format = sheetTableFormat(text);
    ImportPreview preview(std::move(text), format, false, kMaxValues, kMaxGroups);
    preview.sourceName = name.toStdString();
    std::vector<ImportPreview::Sheet> sheets;
    for (Spreadsheet::Sheet& sheet : book.sheets)
        sheets.push_back({sheet.name.toStdString(), std::move(sheet.text)});
    preview.setSheets(std::move(sheets), chosen);
    importTable(store, preview);
    return {};
}

} // namespace

QStringList openFilters()
{
    return {QStringLiteral("Data files (*.txt *.csv *.tsv *.tab *.dat *.asc %1)")
                .arg(QLatin1String(Spreadsheet::kPatterns)),
            QStringLiteral("All files (*)")};
}

ImportOutcome importFromDialog(DataStore& store)
{
    const QString path = platform().openFile(openFilters());
    if (path.isEmpty()) return {};
    return importFile(store, path);
}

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

    // A spreadsheet by its first bytes (a zip container, an old Office file) or its name.
    char first[8] = {};
    const ssize_t got = ::pread(fd, first, sizeof first, 0);
    if (Spreadsheet::isSpreadsheet(QByteArray(first, got > 0 ? int(got) : 0), name))
        return importSpreadsheet(store, path, name);

    FileBytes file(fd, status.st_size, name);
    // The first lines tell the layout; the bytes read meanwhile are kept for its reader.
    LayoutSniffer sniffer;
    LineScanner sniffing(sniffer);
    std::string start;
    while (!sniffer.decided()) {
        const std::string_view bytes = file.next();
        if (bytes.empty()) break;
        if (file.done() == static_cast<qint64>(bytes.size()) &&
            bytes.find('\0') != std::string_view::npos) {
            file.closeProgress();
            platform().message(QStringLiteral("\"%1\" is not a text file.").arg(name));
            return {};
        }
        start.append(bytes);
        sniffing.feed(bytes);
    }
    if (!sniffer.decided() && file.ended()) {
        sniffing.finish();
        sniffer.finish();
    }
    if (!sniffer.decided() || sniffer.layout() != ImportLayout::Table)
        return streamFile(store, file, start, sniffer.layout(), name);

    // A table is read whole, to be surveyed and shown before anything is stored.
    while (!file.ended() && !file.cancelled() && file.error() == 0) {
        if (static_cast<qint64>(start.size()) > kLargestTable) break;
        start.append(file.next());
    }
    file.closeProgress();
    if (file.cancelled()) return {};
    if (file.error() != 0) {
        platform().message(QStringLiteral("\"%1\" could not be read to its end: %2")
                               .arg(name, errorText(file.error())));
        return {};
    }
    if (static_cast<qint64>(start.size()) > kLargestTable) {
        platform().message(QStringLiteral("\"%1\" is a table of more than 64 MiB and was not read: "
                                          "a table that fits 100 groups of 100 values is far "
                                          "smaller.")
                               .arg(name));
        return {};
    }
    ImportPreview preview(std::move(start), sniffer.format(), true, kMaxValues, kMaxGroups);
    preview.sourceName = name.toStdString();
    if (!preview.survey().table) {
        // A line wider than the header: not a table after all, but pairs.
        ImportReport report;
        PairsReader reader(kMaxValues, kMaxGroups);
        std::vector<ImportItem> items = readText(reader, preview.text());
        ImportStore importer(store, false);
        importer.take(std::move(items));
        showMessage(importer.limit(), reader.report());
        return {};
    }
    if (store.data().gCount > 0) {
        platform().message(kTypedBeforeTable);
        return {};
    }
    importTable(store, preview);
    return {};
}

void importPastedBlock(DataStore& store, const QString& text)
{
    const std::string bytes = text.toStdString();
    if (store.data().gCount > 0) {
        platform().message(
            bytes.find_first_of("\t;,") == std::string::npos
                ? QStringLiteral("A column with its header is stored as a group of its own. Store "
                                 "the values being typed first (Return on the empty field), then "
                                 "paste the column again.")
                : QStringLiteral("A block of several columns is stored as groups of its own. "
                                 "Store the values being typed first (Return on the empty "
                                 "field), then paste the block again."));
        return;
    }
    ImportPreview preview(bytes, pastedBlockFormat(bytes), false, kMaxValues, kMaxGroups);
    importTable(store, preview);
}

} // namespace ImportCommand
