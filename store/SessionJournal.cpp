// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SessionJournal.h"

#include "files/JournalText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSaveFile>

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
}

SessionJournal::~SessionJournal()
{
    if (m_path.isEmpty()) return;
    flush();
    // Nothing to offer: the next start would only remove it.
    if (!m_failing && !Journal::worthOffering(m_store.data(), m_saved)) QFile::remove(m_path);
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
    m_lock = std::make_unique<JournalLock>(path);
    if (!m_lock->tryLock()) {
        m_lock.reset();
        return QStringLiteral("the folder \"%1\" could not be written").arg(m_folder);
    }
    m_path = path;
    connect(&m_store, &DataStore::valuesAdded, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::valueRemoved, this, &SessionJournal::changed);
    connect(&m_store, &DataStore::groupStored, this, &SessionJournal::changed);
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
    if (m_dirty) return;
    m_dirty = true;
    // Written when the event loop is reached again, or before the window system's next event.
    QCoreApplication::postEvent(this, new QEvent(kWriteEvent));
}

bool SessionJournal::event(QEvent* event)
{
    if (event->type() != kWriteEvent) return QObject::event(event);
    flush();
    return true;
}

bool SessionJournal::eventFilter(QObject* watched, QEvent* event)
{
    // Keys, clicks and closed windows come from the window system; events sent while one of them
    // is handled do not, and are part of that one.
    if (m_dirty && event->spontaneous()) flush();
    return QObject::eventFilter(watched, event);
}

bool SessionJournal::flush()
{
    if (!m_dirty || m_path.isEmpty()) return !m_failing;
    m_dirty = false;
    const std::string text = Journal::text(m_store.data(), m_saved);
    QSaveFile file(m_path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
    } else if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        reason = file.error() != QFileDevice::NoError ? file.errorString() : errorText(errno);
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    }
    if (reason.isEmpty()) {
        m_failing = false;
        return true;
    }
    if (!m_failing) emit writeFailed(reason);
    m_failing = true;
    return false;
}

std::vector<SessionJournal::Left> SessionJournal::leftBehind()
{
    std::vector<Left> found;
    // Matched by hand: a name filter compiles a regular expression, which costs a fifth of a
    // megabyte at every start.
    const QStringList names = QDir(m_folder).entryList(QDir::AllEntries | QDir::System |
                                                       QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isJournalName(name)) continue;
        Left left;
        left.path = m_folder + QLatin1Char('/') + name;
        if (left.path == m_path) continue;
        left.lock = std::make_unique<JournalLock>(left.path);
        if (!left.lock->tryLock()) continue; // its program is running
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

void SessionJournal::restore(Left& left)
{
    if (!left.data || m_path.isEmpty()) return;
    m_store.restore(*left.data);
    m_saved = left.saved;
    // Its data is in this program's journal once that is written; until then it is kept.
    if (flush()) QFile::remove(left.path);
    left.lock.reset();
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
