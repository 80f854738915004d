// SPDX-License-Identifier: GPL-3.0-or-later
// The import command: a file or a pasted block read through the import engine and stored once.
#include "commands/ImportCommand.h"

#include "commands/TestCommand.h"
#include "files/ImportEngine.h"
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

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

const QString kTypedBeforeTable = QStringLiteral(
    "Store the values being typed before importing a table: its groups are stored as they stand "
    "in it, and typed values would join the first.");
const QString kTypedBeforeResults =
    QStringLiteral("Store the values being typed before reopening a saved results file");

// True, after saying why, when values are being typed: a table's groups are stored as they
// stand, so none may join them.
bool typingBeforeTable(const DataStore& store, const QString& refusal = kTypedBeforeTable)
{
    if (store.data().gCount == 0) return false;
    platform().message(refusal);
    return true;
}

// The room the store has for an import. Only a file of label and value lines is read while
// values are being typed, and its first group continues them, so the column of the group being
// typed is room too.
ImportRoom roomIn(const DataStore& store)
{
    const Module1& m = store.data();
    const std::int64_t groups =
        m.gGroupNumber <= Module1::kMaxGroups ? Module1::kMaxGroups + 1 - m.gGroupNumber : 0;
    return {static_cast<std::size_t>(std::max<std::int64_t>(0, groups)),
            static_cast<std::size_t>(std::max<std::int64_t>(0, Module1::kMaxTests - m.gTestCount)),
            m.gGroupNumber};
}

// Stores what the engine read in one operation, runs a saved results file's t-tests again on the
// groups stored, as the t-test window runs them, and shows the import's one message.
ImportOutcome storeRead(DataStore& store, ImportEngine& engine)
{
    const ImportBatch batch = engine.takeBatch();
    const std::int64_t first = store.data().gGroupNumber;
    std::vector<Module1::NamedGroup> groups;
    groups.reserve(batch.groups.size());
    for (const ImportItem& group : batch.groups)
        groups.push_back(
            {group.name, group.values.data(), static_cast<std::int64_t>(group.values.size())});
    std::string limit = batch.limit;
    ImportOutcome outcome;
    // The values being typed are the start of a pairs file's first group.
    const bool join = engine.layout() == ImportLayout::Pairs;
    if (store.storeGroups(groups, join)) {
        for (const ImportBatch::Test& test : batch.tests)
            if (auto run =
                    TestCommand::rerunStored(store, first + static_cast<std::int64_t>(test.first),
                                             first + static_cast<std::int64_t>(test.second)))
                outcome.lastTest = std::move(run);
    } else {
        // The engine counted the room the store has; nothing is stored when it does not fit.
        limit = store.data().noRoomForGroups(groups.data(),
                                             static_cast<std::int64_t>(groups.size()), join);
    }
    const std::string message = importMessage(limit, engine.report());
    if (!message.empty()) platform().message(QString::fromStdString(message));
    return outcome;
}

// A table waits in its preview for the user's choice; Cancel stores nothing.
ImportOutcome previewAndStore(DataStore& store, ImportEngine& engine)
{
    if (!platform().importPreview(*engine.preview())) return {};
    engine.readTable();
    return storeRead(store, engine);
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
            // Cancelled: what was read before is stored.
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
    if (typingBeforeTable(store)) return {};
    const auto chosen = static_cast<std::size_t>(first - book.sheets.begin());
    std::string text = std::move(first->text);
    const TableFormat format = sheetTableFormat(text);
    ImportEngine engine(kMaxValues, kMaxGroups, roomIn(store));
    engine.startTable(std::move(text), format);
    engine.preview()->sourceName = name.toStdString();
    std::vector<ImportPreview::Sheet> sheets;
    for (Spreadsheet::Sheet& sheet : book.sheets)
        sheets.push_back({sheet.name.toStdString(), std::move(sheet.text)});
    engine.preview()->setSheets(std::move(sheets), chosen);
    return previewAndStore(store, engine);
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
    ImportEngine engine(kMaxValues, kMaxGroups, roomIn(store));
    for (std::string_view bytes = file.next(); !bytes.empty() && engine.feed(bytes);
         bytes = file.next()) {
    }
    // The dialog closes before any other dialog or message shows.
    file.closeProgress();
    if (engine.notText()) {
        platform().message(QStringLiteral("\"%1\" is not a text file.").arg(name));
        return {};
    }
    engine.finish(file.ended());
    if (file.error() != 0)
        engine.stop(QStringLiteral("\"%1\" could not be read to its end: %2")
                        .arg(name, errorText(file.error()))
                        .toStdString());
    if (engine.tooLarge()) {
        platform().message(QStringLiteral("\"%1\" is a table of more than 64 MiB and was not read: "
                                          "a table that fits 100 groups of 100 values is far "
                                          "smaller.")
                               .arg(name));
        return {};
    }
    if (engine.layout() == ImportLayout::Results && typingBeforeTable(store, kTypedBeforeResults))
        return {};
    if (engine.preview()) {
        if (typingBeforeTable(store)) return {};
        engine.preview()->sourceName = name.toStdString();
        return previewAndStore(store, engine);
    }
    return storeRead(store, engine);
}

void importPastedBlock(DataStore& store, const QString& text)
{
    const std::string bytes = text.toStdString();
    if (typingBeforeTable(
            store,
            bytes.find_first_of("\t;,") == std::string::npos
                ? QStringLiteral("A column with its header is stored as a group of its own. "
                                 "Store the values being typed first (Return on the empty "
                                 "field), then paste the column again.")
                : QStringLiteral("A block of several columns is stored as groups of its own. "
                                 "Store the values being typed first (Return on the empty "
                                 "field), then paste the block again.")))
        return;
    ImportEngine engine(kMaxValues, kMaxGroups, roomIn(store));
    engine.startTable(bytes, pastedBlockFormat(bytes));
    previewAndStore(store, engine);
}

} // namespace ImportCommand
