// SPDX-License-Identifier: GPL-3.0-or-later
// The session journal in the program: every change on disk before the next event, the sessions
// of programs that ended offered back at start-up (newest first, never a running program's),
// Discard keeping one generation aside, damaged journals set aside with a message, and the
// signals that end the program as Quit does. Every journal goes to a temporary folder.
#include "app/App.h"
#include "files/JournalText.h"
#include "files/ReportText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/GroupTableModel.h"
#include "store/SessionJournal.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NoticeBar.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void setChanged(const QString& path, const QDateTime& time)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// The worked example, one group named, a value typed and a test stored.
std::unique_ptr<Module1> workedSession()
{
    auto m = std::make_unique<Module1>();
    storeGroup(*m, {1, 5, 5, 5});
    storeGroup(*m, {4, 8, 8, 8});
    m->setGroupName(1, "control");
    m->addValue(3);
    storeResult(*m, 1, 2, 2.1213203435596424, 0, 6);
    return m;
}

QStringList listed(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultFolder_data();
    void defaultFolder();
    void everyChangeIsOnDiskBeforeTheNextEvent();
    void restoreGivesBackTheSession();
    void savedSessionsAreNotOffered();
    void newestFirstAndOneGenerationAside_data();
    void newestFirstAndOneGenerationAside();
    void damagedJournalsAreSetAside_data();
    void damagedJournalsAreSetAside();
    void noFolderNoJournal();
    void runningProgramsJournalIsLeftAlone();
    void killedProgramsJournalIsOffered();
    void signalsEndTheProgram_data();
    void signalsEndTheProgram();
    void signalDuringTheQuestionKeepsTheJournal();
    void everySessionLeftIsOffered();
    void undoIsKept();
    // Journal faults.
    void aFailedWriteIsANoticeAndIsTriedAgain_data();
    void aFailedWriteIsANoticeAndIsTriedAgain();
    void aFailedWriteIsWrittenAsTheProgramEnds_data();
    void aFailedWriteIsWrittenAsTheProgramEnds();
    void whateverStandsAtTheJournalsNameIsReplaced_data();
    void whateverStandsAtTheJournalsNameIsReplaced();
    void unheldLocksAreRemoved();

private:
    // A fresh program that keeps its journal in the test's folder; the scripted user answers
    // its start-up questions.
    void startWithJournal(const QStringList& answers = {});
    void restart(const QStringList& answers = {});
    QString leave(const QString& name, const Module1& m, bool saved, const QDateTime& changed);
    // The real program, started on the test's folder; its journal's path once it runs.
    QString launch(QProcess& program, const QStringList& arguments = {});
    // A disk of 64 KiB for the state folder: a tmpfs, mounted as root only; the test is skipped
    // where it cannot be mounted.
    void mountSmallDisk();
    // Fills the disk with the file.
    void fillDisk(const QString& filler);

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_mounted;
};

void TestJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath("state/varimox");
}

void TestJournal::cleanup()
{
    if (m_app) stopProgram(m_platform, m_app);
    if (!m_mounted.isEmpty()) ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
    m_mounted.clear();
    m_dir.reset();
}

void TestJournal::mountSmallDisk()
{
    const QString state = m_dir->filePath("state");
    QVERIFY(QDir().mkpath(state));
    if (::geteuid() != 0)
        QSKIP("A full disk is made as a tmpfs of 64 KiB, which only root can mount; not run.");
    if (::mount("tmpfs", QFile::encodeName(state).constData(), "tmpfs", 0, "size=64k,mode=0700") !=
        0)
        QSKIP(qPrintable("A full disk is made as a tmpfs of 64 KiB, which could not be mounted (" +
                         QString::fromLocal8Bit(std::strerror(errno)) + "); not run."));
    m_mounted = state;
}

void TestJournal::fillDisk(const QString& filler)
{
    QFile file(filler);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size()) {
    }
    file.close();
    QVERIFY(file.size() > 0);
}

void TestJournal::startWithJournal(const QStringList& answers)
{
    std::tie(m_platform, m_app) = startProgram(true);
    m_platform->askAnswers.append(answers);
    m_app->keepSessionJournal(m_folder);
}

// The program ends as Quit ends it, and starts again.
void TestJournal::restart(const QStringList& answers)
{
    if (m_app) stopProgram(m_platform, m_app);
    startWithJournal(answers);
}

QString TestJournal::leave(const QString& name, const Module1& m, bool saved,
                           const QDateTime& changed)
{
    QDir().mkpath(m_folder);
    const QString path = m_folder + "/session-" + name + ".journal";
    if (!writeAll(path, QByteArray::fromStdString(Journal::text(m, saved)))) return {};
    setChanged(path, changed);
    return path;
}

void TestJournal::defaultFolder_data()
{
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("folder");
    QTest::newRow("XDG_STATE_HOME") << QByteArray("/data/state/") << "/data/state/varimox";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/varimox";
    QTest::newRow("relative, which the rules ignore")
        << QByteArray("state") << QDir::homePath() + "/.local/state/varimox";
}

void TestJournal::defaultFolder()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, folder);
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    if (stateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);
    const QString found = SessionJournal::defaultFolder();
    if (wasSet)
        qputenv("XDG_STATE_HOME", before);
    else
        qunsetenv("XDG_STATE_HOME");
    QCOMPARE(found, folder);
}

void TestJournal::everyChangeIsOnDiskBeforeTheNextEvent()
{
    startWithJournal();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    const QString journal = m_app->journal()->path();
    QVERIFY(journal.startsWith(m_folder + "/session-"));
    // Whatever the user does next, the change before it is on disk by the time it is handled.
    auto onDiskAtTheNextKey = [&](bool saved) {
        QTest::keyClick(w->findChild<QListWidget*>("dataEntrySummary"), Qt::Key_Shift);
        return readAll(journal) == QByteArray::fromStdString(Journal::text(storeData(), saved));
    };

    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    QVERIFY(onDiskAtTheNextKey(false));
    QGuiApplication::clipboard()->setText("5\n5\n5\n");
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_V,
                    Qt::ControlModifier);
    QCOMPARE(storeData().gCount, 4);
    QVERIFY(onDiskAtTheNextKey(false));
    w->removeValue(1);
    QVERIFY(onDiskAtTheNextKey(false));
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(storeData().gGroupNumber, 2);
    QVERIFY(onDiskAtTheNextKey(false));
    GroupTableModel* table = openInstance<SummaryWindow>()->model();
    QVERIFY(table->setData(table->index(0, GroupTableModel::NameColumn), "control"));
    QVERIFY(onDiskAtTheNextKey(false));
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), 1);
    TTestWindow* t = showWindow<TTestWindow>();
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(storeData().gTestCount, 1);
    QVERIFY(onDiskAtTheNextKey(false));

    // An import of many groups is written once they are all stored, the value being typed at the
    // start of the first: the journal is renamed into place once.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "8");
    QVERIFY(onDiskAtTheNextKey(false));
    const QString groups = m_dir->filePath("groups.txt");
    QVERIFY(writeAll(groups, "a\n1,2\nb\n3,4\nc\n5,6\n"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(QFileInfo(journal).path()).constData(),
                              IN_MOVED_TO) >= 0);
    m_app->importFile(groups);
    QCOMPARE(storeData().gGroupNumber, 6);
    QCOMPARE(storeData().gStoredData[3][1], 8.0);
    QCOMPARE(storeData().gCount, 0);
    QVERIFY(onDiskAtTheNextKey(false));
    int writes = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && QFileInfo(journal).fileName() == QFile::decodeName(event->name))
                ++writes;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    QCOMPARE(writes, 1);

    m_platform->saveAnswers.enqueue(m_dir->filePath("results.txt"));
    m_app->FileSaveasText_Action();
    QVERIFY(onDiskAtTheNextKey(true));
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "7");
    QVERIFY(onDiskAtTheNextKey(false));
}

void TestJournal::restoreGivesBackTheSession()
{
    startWithJournal();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QVERIFY(programStore().setGroupName(1, "control"));
    QTest::mouseClick(showWindow<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    const QString before = m_dir->filePath("before.txt");
    m_platform->saveAnswers.enqueue(before);
    m_app->FileSaveasText_Action();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3");
    const QString journal = m_app->journal()->path();

    stopProgram(m_platform, m_app);
    setChanged(journal, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    startWithJournal({"Restore"});
    QCOMPARE(m_platform->questions,
             QStringList{"Restore the data of your last session?\n\n2 groups (control, Group 2), 1 "
                         "value being typed (3) and 1 t-test result, last changed 2026-01-02 "
                         "03:04:00."});

    // Saved again, the results are the bytes saved before the program ended.
    const QString after = m_dir->filePath("after.txt");
    m_platform->saveAnswers.enqueue(after);
    m_app->FileSaveasText_Action();
    QCOMPARE(readAll(after), readAll(before));
    // The windows show it: the value being typed with its group's number next, the names.
    w = openInstance<DataEntryWindow>();
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->count(), 1);
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->item(0)->text(), "3");
    QVERIFY(w->findChild<QPushButton*>("TTestButton")->isEnabled());
    SummaryWindow* summary = openInstance<SummaryWindow>();
    QVERIFY(summary && summary->isVisible());
    QCOMPARE(summary->model()->rowCount(), 2);
    QCOMPARE(summary->model()->index(0, GroupTableModel::NameColumn).data().toString(), "control");
    QCOMPARE(showWindow<TTestWindow>()->findChild<QLabel*>("GroupOneName")->text(), "control");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(storeData().gGroupNumber, 4);
    QCOMPARE(storeData().gStoredData[3][1], 3.0);
    // The old journal is gone: its session lives in this program's journal.
    QCOMPARE(listed(m_folder),
             QStringList({QFileInfo(m_app->journal()->path()).fileName(),
                          QFileInfo(m_app->journal()->path()).fileName() + ".lock"}));
}

void TestJournal::savedSessionsAreNotOffered()
{
    startWithJournal();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    m_platform->saveAnswers.enqueue(m_dir->filePath("results.txt"));
    m_app->FileSaveasText_Action();
    // The next start asks nothing (an unscripted question fails) and starts empty; the saved
    // journal was removed when its program ended.
    restart();
    QVERIFY(m_platform->questions.isEmpty());
    QCOMPARE(storeData().gGroupNumber, 1);
    QCOMPARE(listed(m_folder),
             QStringList{QFileInfo(m_app->journal()->path()).fileName() + ".lock"});
    // One left by a program killed after its save is removed at the next start, unasked.
    auto saved = workedSession();
    saved->removeValue(1);
    leave("killed", *saved, true, QDateTime::currentDateTime());
    restart();
    QVERIFY(m_platform->questions.isEmpty());
    QVERIFY(!QFile::exists(m_folder + "/session-killed.journal"));
}

void TestJournal::newestFirstAndOneGenerationAside_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("typed");         // values being typed: 2 newer, 1 older
    QTest::addColumn<QString>("discarded"); // the session kept as discarded.journal
    QTest::addColumn<QStringList>("left");  // the sessions still offered
    QTest::newRow("the newest restored, the older kept for the next start")
        << QStringList{"Restore", "Keep for Later"} << 2 << "" << QStringList{"older"};
    QTest::newRow("the newest restored, the older added to it")
        << QStringList{"Restore", "Add"} << 2 << "" << QStringList{};
    QTest::newRow("the newest discarded, the older restored")
        << QStringList{"Discard", "Restore"} << 1 << "newer" << QStringList{};
    QTest::newRow("both discarded: the last one is kept aside")
        << QStringList{"Discard", "Discard"} << 0 << "older" << QStringList{};
}

void TestJournal::newestFirstAndOneGenerationAside()
{
    QFETCH(QStringList, answers);
    QFETCH(int, typed);
    QFETCH(QString, discarded);
    QFETCH(QStringList, left);
    Module1 older, newer;
    older.addValue(1);
    newer.addValue(2);
    newer.addValue(2);
    const QDateTime now = QDateTime::currentDateTime();
    // Their names would sort the other way: the time they changed decides.
    const QMap<QString, QString> paths = {
        {"older", leave("b-older", older, false, now.addSecs(-60))},
        {"newer", leave("a-newer", newer, false, now.addSecs(-30))}};
    const QMap<QString, QByteArray> bytes = {{"older", readAll(paths["older"])},
                                             {"newer", readAll(paths["newer"])}};
    startWithJournal(answers);
    QCOMPARE(m_platform->questions.size(), answers.size());
    QVERIFY(m_platform->questions[0].endsWith("2 values being typed (2, 2), last changed " +
                                              now.addSecs(-30).toString("yyyy-MM-dd HH:mm:ss") +
                                              "."));
    QCOMPARE(storeData().gCount, typed);
    QCOMPARE(storeData().gData[1], double(typed));
    QCOMPARE(readAll(m_folder + "/discarded.journal"),
             discarded.isEmpty() ? QByteArray() : bytes[discarded]);
    for (const char* session : {"older", "newer"})
        QCOMPARE(QFile::exists(paths[session]), left.contains(session));
}

void TestJournal::damagedJournalsAreSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // what stands at the journal's name
    QTest::addColumn<QString>("reason");
    const QByteArray whole = QByteArray::fromStdString(Journal::text(*workedSession(), false));
    QTest::newRow("cut short by a full disk") << whole.left(100) << "file"
                                              << "the journal is incomplete";
    QByteArray flipped = whole;
    flipped[flipped.indexOf("8 8 8")] = '9';
    QTest::newRow("a byte changed") << flipped << "file"
                                    << "the journal is damaged";
    QTest::newRow("a later format") << QByteArray("VarimoX session journal\nformat 7\n") << "file"
                                    << "the journal was written by another version of VarimoX";
    QTest::newRow("something else") << QByteArray("\x7f"
                                                  "ELF\x02\x01")
                                    << "file"
                                    << "the file is not a VarimoX journal";
    QTest::newRow("a link to nothing") << QByteArray() << "link"
                                       << "the journal could not be read: No such file or "
                                          "directory";
    QTest::newRow("a pipe, which would block a reader") << QByteArray() << "pipe"
                                                        << "the journal is not an ordinary file";
}

void TestJournal::damagedJournalsAreSetAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QDir().mkpath(m_folder);
    const QString path = m_folder + "/session-1-2.journal";
    if (kind == "file") QVERIFY(writeAll(path, bytes));
    if (kind == "link") QVERIFY(QFile::link(m_folder + "/nothing", path));
    if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A sound journal beside it is still offered.
    leave("sound", *workedSession(), false, QDateTime::currentDateTime());
    startWithJournal({"Discard"});
    const QString aside = m_folder + "/damaged.journal";
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"The data of your last session could not be restored: " + reason +
                         ". The journal is kept as \"" + aside + "\"."});
    QCOMPARE(m_platform->questions.size(), 1);
    QCOMPARE(storeData().gGroupNumber, 1);
    QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
    if (kind == "file") QCOMPARE(readAll(aside), bytes);
    // Set aside, it is never offered again.
    restart();
    QVERIFY(m_platform->questions.isEmpty());
}

void TestJournal::noFolderNoJournal()
{
    // The state folder's place is taken by a file.
    QVERIFY(writeAll(m_dir->filePath("state"), "not a folder"));
    startWithJournal();
    // Said in the data entry window, without a box that would take the keys typed next.
    QCOMPARE(openInstance<DataEntryWindow>()->findChild<NoticeBar*>("ProblemNotice")->text(),
             "This session cannot be kept in a journal: the folder \"" + m_folder +
                 "\" could not be made. Save your results before you quit.");
    QVERIFY(!m_app->journal());
}

// A journal that cannot be written is said in the data entry window, never in a box: the keys
// typed go on into the field. It is tried again every few seconds, and at the next change, and
// the notice goes once it is written.
void TestJournal::aFailedWriteIsANoticeAndIsTriedAgain_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("byTheTimer"); // else by the next change
    QTest::newRow("the folder removed, written at the next change")
        << "removed"
        << "No such file or directory" << false;
    QTest::newRow("the folder removed, written by the timer")
        << "removed"
        << "No such file or directory" << true;
    QTest::newRow("a full disk") << "full"
                                 << "No space left on device" << true;
}

void TestJournal::aFailedWriteIsANoticeAndIsTriedAgain()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QFETCH(bool, byTheTimer);
    if (fault == "full") mountSmallDisk();
    startWithJournal();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    const QString journal = m_app->journal()->path();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    QCoreApplication::processEvents();
    QVERIFY(QFile::exists(journal));
    const QString filler = m_dir->filePath("state/filler");
    if (fault == "removed") QVERIFY(QDir(m_folder).removeRecursively());
    if (fault == "full") fillDisk(filler);
    for (const char* value : {"2", "3", "4", "5", "6"})
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), value);
    QCoreApplication::processEvents();
    QCOMPARE(storeData().gCount, 6);
    QCOMPARE(w->findChild<NoticeBar*>("ProblemNotice")->text(),
             "The session journal cannot be written to \"" + journal + "\": " + reason +
                 ". It is tried again every few seconds; save your "
                 "results to keep them.");
    QVERIFY(w->findChild<NoticeBar*>("ProblemNotice")->isVisible());
    QVERIFY(w->findChild<NoticeBar*>("ProblemNotice")->button()->isHidden());
    QCOMPARE(QApplication::focusWidget(), w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QVERIFY(m_platform->takeMessages().isEmpty());
    // No part of a journal is left beside it.
    if (fault == "full") QVERIFY(!QFile::exists(journal + ".new"));

    if (fault == "removed") QVERIFY(QDir().mkpath(m_folder));
    if (fault == "full") QVERIFY(QFile::remove(filler));
    if (byTheTimer) {
        QTRY_VERIFY_WITH_TIMEOUT(w->findChild<NoticeBar*>("ProblemNotice")->isHidden(), 5000);
    } else {
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "7");
        QCoreApplication::processEvents();
        QVERIFY(w->findChild<NoticeBar*>("ProblemNotice")->isHidden());
    }
    QCOMPARE(readAll(journal), QByteArray::fromStdString(Journal::text(storeData(), false)));
}

// A journal due when the program ends is written then: Quit (and the last window closed, which
// ends the program the same way), SIGTERM, SIGINT, SIGHUP. The program imports a file named on its
// command line onto a full disk; the disk is freed and the program ended at once, before the timer
// tries again.
void TestJournal::aFailedWriteIsWrittenAsTheProgramEnds_data()
{
    QTest::addColumn<int>("signal"); // 0: Quit
    QTest::newRow("Quit") << 0;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestJournal::aFailedWriteIsWrittenAsTheProgramEnds()
{
    QFETCH(int, signal);
    mountSmallDisk();
    const QString filler = m_dir->filePath("state/filler");
    const QString groups = m_dir->filePath("groups.txt");
    QVERIFY(writeAll(groups, "a\n1,2\nb\n3,4\n"));
    if (signal == 0) {
        startWithJournal();
        const QString journal = m_app->journal()->path();
        fillDisk(filler);
        m_app->importFile(groups);
        QCoreApplication::processEvents();
        QVERIFY(!openInstance<DataEntryWindow>()
                     ->findChild<NoticeBar*>("ProblemNotice")
                     ->text()
                     .isEmpty());
        const std::string expected = Journal::text(storeData(), false);
        QVERIFY(QFile::remove(filler));
        stopProgram(m_platform, m_app);
        QCOMPARE(readAll(journal), QByteArray::fromStdString(expected));
        return;
    }
    fillDisk(filler);
    QProcess program;
    const QString journal = launch(program, {groups});
    QVERIFY(!journal.isEmpty());
    QTest::qWait(300); // the import is stored, and its journal could not be written
    QVERIFY(!QFile::exists(journal));
    QVERIFY(QFile::remove(filler));
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitCode(), 0);
    const Journal::Reading reading = Journal::read(readAll(journal).toStdString());
    QVERIFY(reading.data);
    QCOMPARE(reading.data->gGroupNumber, 3);
    QCOMPARE(reading.data->groupName(2), "b");
}

// The journal is written only as a file of its own: whatever stands at its name is replaced,
// and a link is never followed to the file it names.
void TestJournal::whateverStandsAtTheJournalsNameIsReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("an empty folder") << "folder";
}

void TestJournal::whateverStandsAtTheJournalsNameIsReplaced()
{
    QFETCH(QString, kind);
    startWithJournal();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    const QString journal = m_app->journal()->path();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    QCoreApplication::processEvents();
    QVERIFY(QFile::remove(journal));
    const QString other = m_dir->filePath("other.txt");
    QVERIFY(writeAll(other, "someone else's"));
    if (kind == "link") QVERIFY(QFile::link(other, journal));
    if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    if (kind == "folder") QVERIFY(QDir().mkdir(journal));
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "2");
    QCoreApplication::processEvents();
    QCOMPARE(readAll(other), QByteArray("someone else's"));
    QVERIFY(QFileInfo(journal).isFile() && !QFileInfo(journal).isSymLink());
    QCOMPARE(readAll(journal), QByteArray::fromStdString(Journal::text(storeData(), false)));
    QVERIFY(w->findChild<NoticeBar*>("ProblemNotice")->isHidden());
}

// The look for journals left behind removes the lock files and half-written journals that no
// running program holds; a running program's are left alone.
void TestJournal::unheldLocksAreRemoved()
{
    QProcess running;
    const QString theirs = launch(running);
    QVERIFY(!theirs.isEmpty());
    // A program killed before its first write leaves its lock, one killed while writing a part.
    QVERIFY(writeAll(m_folder + "/session-20260101T000000000-11.journal.lock", "11\n"));
    QVERIFY(writeAll(m_folder + "/session-20260101T000000000-12.journal.lock", "12\n"));
    QVERIFY(writeAll(m_folder + "/session-20260101T000000000-12.journal.new", "VarimoX"));
    QVERIFY(writeAll(m_folder + "/notes.lock", "not ours"));
    startWithJournal();
    QVERIFY(m_platform->questions.isEmpty());
    QStringList expected = {QFileInfo(theirs).fileName() + ".lock",
                            QFileInfo(m_app->journal()->path()).fileName() + ".lock", "notes.lock"};
    expected.sort();
    QStringList found = listed(m_folder);
    found.removeAll(QFileInfo(theirs).fileName()); // written once it has something
    QCOMPARE(found, expected);
    running.terminate();
    QVERIFY(running.waitForFinished(5000));
}

// Every journal left behind is offered at every start until it is restored or discarded: one
// restored, the next is added to it (its groups and results after those there, names kept) or
// kept for a later start; each offer says what tells it apart.
void TestJournal::everySessionLeftIsOffered()
{
    Module1 typing, named, other;
    typing.addValue(1.5);
    storeGroup(named, {1, 2, 3});
    QVERIFY(named.setGroupName(1, "low"));
    storeGroup(named, {4, 5});
    QVERIFY(named.setGroupName(2, "high"));
    storeResult(named, 1, 2, 3, 0.05, 3);
    storeGroup(other, {7, 8});
    QVERIFY(other.setGroupName(1, "other"));
    const QDateTime now = QDateTime::currentDateTime().addSecs(-100);
    leave("c", typing, false, now);
    leave("b", other, false, now.addSecs(10));
    leave("a", named, false, now.addSecs(20));
    startWithJournal({"Restore", "Keep for Later", "Add"});
    const auto when = [&now](int s) { return now.addSecs(s).toString("yyyy-MM-dd HH:mm:ss"); };
    QCOMPARE(m_platform->questions,
             QStringList({"Restore the data of your last session?\n\n2 groups (low, high) and 1 "
                          "t-test result, last changed " +
                              when(20) + ".",
                          "Add the data of an earlier session to this one? Its groups and "
                          "results come after those restored, with their names.\n\n1 group "
                          "(other), last changed " +
                              when(10) + ".",
                          "Add the data of an earlier session to this one? Its groups and "
                          "results come after those restored, with their names.\n\n1 value "
                          "being typed (1.5), last changed " +
                              when(0) + "."}));
    Module1 expected = named;
    expected.addValue(1.5);
    QCOMPARE(Journal::text(storeData(), false), Journal::text(expected, false));
    // The one kept is offered again at the next start, after this program's own.
    m_platform->questions.clear();
    restart({"Restore", "Add"});
    QCOMPARE(m_platform->questions.size(), 2);
    QVERIFY(m_platform->questions[1].endsWith("1 group (other), last changed " + when(10) + "."));
    Module1 all = named;
    storeGroup(all, {7, 8});
    QVERIFY(all.setGroupName(3, "other"));
    QVERIFY(all.addValue(1.5));
    QCOMPARE(Journal::text(storeData(), false), Journal::text(all, false));
    restart({"Discard"});
    QCOMPARE(m_platform->questions.size(), 1); // only the last program's own
}

// Undo is in the journal as every change is: a kill after it restores the undone session.
void TestJournal::undoIsKept()
{
    startWithJournal();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), 2);
    const QString journal = m_app->journal()->path();
    const std::string before = Journal::text(storeData(), false);
    QVERIFY(programStore().deleteGroups({1}));
    QCoreApplication::processEvents();
    QVERIFY(readAll(journal).toStdString() != before);
    QTest::mouseClick(w->findChild<NoticeBar*>("UndoNotice")->button(), Qt::LeftButton);
    QTest::keyClick(w->findChild<QListWidget*>("dataEntrySummary"), Qt::Key_Shift);
    QCOMPARE(readAll(journal).toStdString(), before);
}

QString TestJournal::launch(QProcess& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_STATE_HOME", m_dir->filePath("state"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList before = listed(m_folder);
    program.start(VARIMOX_PROGRAM, arguments);
    if (!program.waitForStarted()) return {};
    // Its journal is locked as soon as it runs.
    for (int i = 0; i < 400; ++i) {
        const QString lock = QString::number(program.processId()) + ".journal.lock";
        for (const QString& name : listed(m_folder))
            if (name.endsWith("-" + lock) && !before.contains(name))
                return m_folder + "/" + name.chopped(5);
        QTest::qWait(25);
    }
    return {};
}

void TestJournal::runningProgramsJournalIsLeftAlone()
{
    QProcess running;
    const QString theirs = launch(running);
    QVERIFY(!theirs.isEmpty());
    const QByteArray bytes = QByteArray::fromStdString(Journal::text(*workedSession(), false));
    QVERIFY(writeAll(theirs, bytes));
    // Nothing is asked (an unscripted question fails), nothing touched.
    startWithJournal();
    QVERIFY(m_platform->questions.isEmpty());
    QCOMPARE(readAll(theirs), bytes);
    running.terminate();
    QVERIFY(running.waitForFinished(5000));
}

void TestJournal::killedProgramsJournalIsOffered()
{
    QProcess killed;
    const QString theirs = launch(killed);
    QVERIFY(!theirs.isEmpty());
    killed.kill();
    QVERIFY(killed.waitForFinished(5000));
    // What it had written when it was killed: its lock stays behind.
    QVERIFY(writeAll(theirs, QByteArray::fromStdString(Journal::text(*workedSession(), false))));
    QVERIFY(QFile::exists(theirs + ".lock"));
    startWithJournal({"Restore"});
    QCOMPARE(m_platform->questions.size(), 1);
    QCOMPARE(resultsText(storeData()), resultsText(*workedSession()));
    QVERIFY(!QFile::exists(theirs) && !QFile::exists(theirs + ".lock"));
}

void TestJournal::signalsEndTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestJournal::signalsEndTheProgram()
{
    QFETCH(int, signal);
    QProcess program;
    const QString journal = launch(program);
    QVERIFY(!journal.isEmpty());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(5000));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    // As Quit ends it: status 0, its lock given back, nothing left to offer.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(listed(m_folder), QStringList());
}

void TestJournal::signalDuringTheQuestionKeepsTheJournal()
{
    const QString left = leave("left", *workedSession(), false, QDateTime::currentDateTime());
    const QByteArray bytes = readAll(left);
    QProcess program;
    QVERIFY(!launch(program).isEmpty());
    QTest::qWait(500); // the question is open, or about to be
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(readAll(left), bytes);
    QCOMPARE(listed(m_folder), QStringList{"session-left.journal"});
}

QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
