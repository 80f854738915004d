// SPDX-License-Identifier: GPL-3.0-or-later
// The session journal on disk, and the journals left by programs that ended.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class DataStore;
class JournalLock;
struct Module1;

// Keeps the session's data on disk as it changes, so that a program that ends without saving
// (Quit, a closed window, a signal, a kill, a crash) loses nothing but the text in a field. Each
// running program writes a journal of its own, session-<start time>-<pid>.journal in the folder,
// locked by a lock file beside it, so that no other program offers or touches it while it runs:
// the lock is flock(2)'s, which the kernel lets go of however the program ends, so it is never
// stale (QLockFile guesses that from process ids, and syncs its file to disk at every start).
// The whole journal (files/JournalText) is written to a new file beside it, synced to disk and
// renamed over the last one (so whatever else stands at its name, a link included, is replaced and
// never followed) after each event that changed the store and before the next event from the
// window system is handled: an import of a hundred groups is written once, and no key or click is
// taken before the change it follows is on disk. A write that fails leaves the journal due: it is
// tried again at the next change, every few seconds, and as the program ends.
class SessionJournal : public QObject {
    Q_OBJECT
public:
    // $XDG_STATE_HOME/varimox, or ~/.local/state/varimox when it is unset or not absolute.
    static QString defaultFolder();

    SessionJournal(DataStore& store, const QString& folder);
    ~SessionJournal() override;

    // Makes the folder and takes this program's journal name; from then on every change is
    // written. An empty text when it works, else the reason it does not.
    QString open();
    QString path() const { return m_path; }

    // A journal left by a program that has ended, locked by this program until the object is
    // destroyed; the journal stays where it is unless restored, discarded or set aside.
    struct Left {
        Left();
        Left(Left&&) noexcept;
        Left& operator=(Left&&) noexcept;
        ~Left();
        QString path;
        QDateTime changed;
        std::unique_ptr<Module1> data; // empty when it could not be read
        bool saved = false;
        QString refusal; // why it could not be read
        std::unique_ptr<JournalLock> lock;
    };
    // The journals that programs which have ended left behind, each holding something (readable
    // or not), newest first. Those that hold nothing a user would miss are removed on the way.
    std::vector<Left> leftBehind();
    // Takes the journal's session into the store (in place of an empty session, else after the
    // groups and results already there) and into this program's journal, then removes it; it
    // stays when this program's journal could not be written. False, with nothing changed, when
    // it does not fit beside the session.
    bool restore(Left& left);
    // Moves the journal to discarded.journal, or to damaged.journal when it could not be read,
    // each replacing the one kept before. The path it has now.
    QString discard(Left& left);

    // The results were saved: the groups and results of the session need not be offered again.
    void markSaved();
    // Writes the journal now if the store changed since it was last written; false when it could
    // not be written.
    bool flush();
    // Why the journal could not be written the last time, or an empty text when it was.
    QString problem() const { return m_problem; }

signals:
    // The journal could not be written (the reason), or, with an empty text, is written again.
    void problemChanged(const QString& problem);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void schedule();
    void setProblem(const QString& problem);
    // Removes the lock files and half-written journals that no running program holds.
    void removeLeftovers(const QStringList& names);

    DataStore& m_store;
    QString m_folder;
    QString m_path;
    std::unique_ptr<JournalLock> m_lock;
    bool m_saved = false;
    bool m_due = false;    // the store changed since the journal was last written
    bool m_posted = false; // a write waits in the event queue
    QString m_problem;
    QTimer m_retry;
};
