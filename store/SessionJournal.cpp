// SPDX-License-Identifier: GPL-3.0-or-later
// The session journal written whole at every change, locked, and offered back after a crash.
#include "store/SessionJournal.h"

#include "files/JournalText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QEvent::Type kWriteEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The bytes of a journal, up to one more than a journal can have. Whatever stands at its name is
// opened without blocking, and only an ordinary file is read. An empty text when it was read,
// else why not.
QString readJournal(const QString& path, std::string& text)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return QStringLiteral("the journal could not be read: %1").arg(errorText(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return QStringLiteral("the journal is not an ordinary file");
    }
    text.assign(Journal::kMaxSize + 1, '\0');
    std::size_t size = 0;
    int error = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(size);
    return error ? QStringLiteral("the journal could not be read: %1").arg(errorText(error))
                 : QString();
}

// The time now in UTC, 20261213T184132912, by hand: QDateTime's formatting loads the locale and
// time zone data, a third of a megabyte at every start.
QString startTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char stamp[96]; // room for any int, which is what the compiler checks
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d%03ld", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  long(now.tv_nsec / 1000000));
    return QString::fromLatin1(stamp);
}

bool isJournalName(const QString& name)
{
    return name.startsWith(QLatin1String("session-")) && name.endsWith(QLatin1String(".journal"));
}

const QLatin1String kLockEnd(".lock");
const QLatin1String kNewEnd(".new");

// A journal's text written whole as a new file beside it, synced, and renamed over its name, so
// that the name holds the last journal or this one and never a part; whatever stands at the name
// (a link, a pipe) is replaced, never followed. An empty text when it worked, else why not.
QString writeWhole(const QString& path, const std::string& text)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray aside = target + QByteArray(kNewEnd.data(), kNewEnd.size());
    ::unlink(aside.constData());
    // O_EXCL: a link that someone puts at the new file's name is not followed either.
    const int fd = ::open(aside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errorText(errno);
    int error = 0;
    for (std::size_t done = 0; done < text.size() && !error;) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0)
            error = errno;
        else
            done += static_cast<std::size_t>(put);
    }
    if (!error && ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(aside.constData(), target.constData()) != 0) {
        error = errno;
        // An empty folder at the name is no one's data; anything else in a folder is.
        if ((error == EISDIR || error == ENOTEMPTY || error == EEXIST) &&
            ::rmdir(target.constData()) == 0 &&
            ::rename(aside.constData(), target.constData()) == 0)
            error = 0;
    }
    if (!error) return {};
    ::unlink(aside.constData());
    return errorText(error);
}

} // namespace

// The lock of one journal: its .lock file, open and flock'ed while the lock is held.
class JournalLock {
public:
    explicit JournalLock(const QString& journal)
        : m_path(QFile::encodeName(journal + QStringLiteral(".lock")))
    {
    }
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;
    // Removes the lock file, then lets go.
    ~JournalLock()
    {
        if (m_fd < 0) return;
        ::unlink(m_path.constData());
        ::close(m_fd);
    }

    // False when another program holds it.
    bool tryLock()
    {
        m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) return false;
        // The file locked must still be the one at the name: its holder may have removed it
        // between our open and our lock.
        struct stat opened {
        }, named{};
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(m_fd, &opened) != 0 ||
            ::stat(m_path.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
            opened.st_dev != named.st_dev) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        // The holder's process id, for whoever looks into the folder; the lock holds without it.
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
        (void)(::ftruncate(m_fd, 0) == 0 && ::write(m_fd, pid.constData(), size_t(pid.size())) > 0);
        return true;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};

SessionJournal::Left::Left() = default;
SessionJournal::Left::Left(Left&&) noexcept = default;
SessionJournal::Left& SessionJournal::Left::operator=(Left&&) noexcept = default;
SessionJournal::Left::~Left() = default;

QString SessionJournal::defaultFolder()
{
    // The XDG base directory rules: a relative path in the variable is to be ignored.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/varimox"));
}

SessionJournal::SessionJournal(DataStore& store, const QString& folder)
    : m_store(store)
    , m_folder(QDir::cleanPath(folder))
{
    // Tried again while it fails, so that a disk freed is used before the next change.
    m_retry.setInterval(3000);
    connect(&m_retry, &QTimer::timeout, this, &SessionJournal::flush);
}

SessionJournal::~SessionJournal()
{
    if (m_path.isEmpty()) return;
    flush();
    // Nothing to offer: the next start would only remove it.
    if (m_problem.isEmpty() && !Journal::worthOffering(m_store.data(), m_saved))
        QFile::remove(m_path);
}

QString SessionJournal::open()
{
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder \"%1\" could not be made").arg(m_folder);
    // What was typed is nobody else's business.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = m_folder + QStringLiteral("/session-%1-%2.journal")
                                        .arg(startTime())
                                        .arg(QCoreApplication::applicationPid());
    // Another program that cleans up the folder may take a lock file it finds unheld between
    // our creating and locking it: then the lock is made again.
    for (int attempt = 0; attempt < 5 && !m_lock; ++attempt) {
        m_lock = std::make_unique<JournalLock>(path);
        if (!m_lock->tryLock()) m_lock.reset();
    }
    if (!m_lock) return QStringLiteral("the folder \"%1\" could not be written").arg(m_folder);
    m_path = path;
    connect(&m_store, &DataStore::valuesAdded, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::valueRemoved, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::groupStored, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::groupsStored, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::testStored, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::groupNameChanged, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::restored, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::groupsDeleted, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::testsDeleted, this, &SessionJournal::changed);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &SessionJournal::flush);
    QCoreApplication::instance()->installEventFilter(this);
    if (Journal::worthOffering(m_store.data(), m_saved)) schedule();
    return {};
}

void SessionJournal::changed()
{
    m_saved = false;
    schedule();
}

void SessionJournal::markSaved()
{
    m_saved = true;
    schedule();
}

void SessionJournal::schedule()
{
    m_due = true;
    if (m_posted) return;
    m_posted = true;
    // Written when the event loop is reached again, or before the window system's next event.
    QCoreApplication::postEvent(this, new QEvent(kWriteEvent));
}

bool SessionJournal::event(QEvent* event)
{
    if (event->type() != kWriteEvent) return QObject::event(event);
    m_posted = false;
    flush();
    return true;
}

bool SessionJournal::eventFilter(QObject* watched, QEvent* event)
{
    // Keys, clicks and closed windows come from the window system; events sent while one of them
    // is handled do not, and are part of that one. While writing fails, it is tried again at
    // changes and by the timer, not at every move of the mouse.
    if (m_due && m_problem.isEmpty() && event->spontaneous()) flush();
    return QObject::eventFilter(watched, event);
}

bool SessionJournal::flush()
{
    if (m_path.isEmpty()) return false;
    if (!m_due) return m_problem.isEmpty();
    const QString reason = writeWhole(m_path, Journal::text(m_store.data(), m_saved));
    // Due until it is written.
    if (reason.isEmpty()) m_due = false;
    setProblem(reason);
    return reason.isEmpty();
}

void SessionJournal::setProblem(const QString& problem)
{
    if (problem.isEmpty())
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
    if (problem == m_problem) return;
    m_problem = problem;
    emit problemChanged(problem);
}

void SessionJournal::removeLeftovers(const QStringList& names)
{
    for (const QString& name : names) {
        QString journal = name;
        if (name.endsWith(kLockEnd))
            journal.chop(kLockEnd.size());
        else if (name.endsWith(kNewEnd))
            journal.chop(kNewEnd.size());
        else
            continue;
        if (!isJournalName(journal)) continue;
        const QString path = m_folder + QLatin1Char('/') + journal;
        // A journal beside it is looked at as a journal; this program's own files are its own.
        if (path == m_path || names.contains(journal)) continue;
        JournalLock lock(path);
        // Held: a program that runs and has not written its journal yet.
        if (!lock.tryLock()) continue;
        ::unlink(QFile::encodeName(path + kNewEnd).constData());
        // The lock file goes as the lock is let go.
    }
}

std::vector<SessionJournal::Left> SessionJournal::leftBehind()
{
    std::vector<Left> found;
    // Matched by hand: a name filter compiles a regular expression, which costs a fifth of a
    // megabyte at every start.
    const QStringList names = QDir(m_folder).entryList(QDir::AllEntries | QDir::System |
                                                       QDir::Hidden | QDir::NoDotAndDotDot);
    removeLeftovers(names);
    for (const QString& name : names) {
        if (!isJournalName(name)) continue;
        Left left;
        left.path = m_folder + QLatin1Char('/') + name;
        if (left.path == m_path) continue;
        left.lock = std::make_unique<JournalLock>(left.path);
        if (!left.lock->tryLock()) continue; // its program is running
        // A write cut short by the end of its program.
        ::unlink(QFile::encodeName(left.path + kNewEnd).constData());
        // Removed by its program as it ended, since it was listed.
        struct stat status {};
        if (::lstat(QFile::encodeName(left.path).constData(), &status) != 0 && errno == ENOENT)
            continue;
        left.changed = QFileInfo(left.path).lastModified();
        std::string text;
        left.refusal = readJournal(left.path, text);
        if (left.refusal.isEmpty()) {
            Journal::Reading reading = Journal::read(text);
            left.refusal = QString::fromStdString(reading.refusal);
            if (reading.data && !Journal::worthOffering(*reading.data, reading.saved)) {
                QFile::remove(left.path);
                continue;
            }
            left.data = std::move(reading.data);
            left.saved = reading.saved;
        }
        found.push_back(std::move(left));
    }
    std::sort(found.begin(), found.end(), [](const Left& a, const Left& b) {
        return a.changed != b.changed ? a.changed > b.changed : a.path > b.path;
    });
    return found;
}

bool SessionJournal::restore(Left& left)
{
    if (!left.data || m_path.isEmpty()) return false;
    const Module1& here = m_store.data();
    if (here.gGroupNumber == 1 && here.gCount == 0 && here.gTestCount == 0) {
        m_store.restore(*left.data);
        m_saved = left.saved;
    } else {
        if (!m_store.addSession(*left.data)) return false;
        // Two sessions together are in no results file.
        m_saved = false;
    }
    // Its data is in this program's journal once that is written; until then it is kept.
    m_due = true;
    if (flush()) QFile::remove(left.path);
    left.lock.reset();
    return true;
}

QString SessionJournal::discard(Left& left)
{
    const QString aside = m_folder + (left.data ? QStringLiteral("/discarded.journal")
                                                : QStringLiteral("/damaged.journal"));
    QString now = left.path;
    // One generation: rename replaces the one kept before.
    if (std::rename(QFile::encodeName(left.path).constData(),
                    QFile::encodeName(aside).constData()) == 0)
        now = aside;
    left.lock.reset();
    return now;
}
