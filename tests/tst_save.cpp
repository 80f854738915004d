// SPDX-License-Identifier: GPL-3.0-or-later
// Save as Text: the bytes written, and a failed save that keeps the file there.
#include "app/App.h"
#include "app/Menu.h"
#include "app/StartUp.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/FileSuite.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Each test saves through the menu or through FileSaveasText_Action, with the file name taken from
// the fake platform's saveAnswers queue, and checks the bytes written, the messages shown and the
// folder's files.
class TestSave : public FileSuite {
    Q_OBJECT

private slots:
    void saveWorkedExample();
    void saveCancelled();
    void saveFailureKeepsExistingFile();
    void saveUnderFileSizeLimit();
};

void TestSave::saveWorkedExample()
{
    // Typed, stored and tested through the windows, saved through the menu.
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    // The worked groups are typed, the t-test window is opened from the entry window and
    // calculated, so the saved text includes the test's results.
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    const QString path = m_dir.filePath("results.txt");
    m_platform->saveAnswers.enqueue(path);
    m_app->menu().enableMenuItems();
    m_app->menu().FileSaveasText()->trigger();
    // The save dialog is offered only plain text, with "Untitled" as the suggested name.
    QCOMPARE(m_platform->lastMimeTypes, QStringList{"text/plain"});
    QCOMPARE(m_platform->lastSuggestedName, "Untitled");
    QCOMPARE(readAll(path), QByteArray(kWorkedExample));
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestSave::saveCancelled()
{
    storeGroup(programStore(), {1});
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    // An empty answer stands for a cancelled save dialog: no message, and no file appears or
    // disappears.
    m_platform->saveAnswers.enqueue(QString());
    m_app->FileSaveasText_Action();
    QVERIFY(m_platform->takeMessages().isEmpty());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
}

void TestSave::saveFailureKeepsExistingFile()
{
    storeGroup(programStore(), {1, 5, 5, 5});
    const QString existing = writeFile("earlier results\n");
    // The folder's file list is taken before the save, so the check below can show that the failed
    // save left no extra file beside the existing one.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    // A file-size limit makes every write past 20 bytes fail, as a full disk would, for root too.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignored, the
    // write fails with an error instead, and the program can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 20;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_platform->saveAnswers.enqueue(existing);
    m_app->FileSaveasText_Action();
    // The limit and the signal handler are put back right after the save, before any QCOMPARE can
    // return from the test and leave them in force.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    QStringList shown = m_platform->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith("The results could not be saved to \"file"), qPrintable(shown[0]));
    // The earlier contents must be intact, not cut short at 20 bytes.
    QCOMPARE(readAll(existing), QByteArray("earlier results\n"));
    QVERIFY2(shown[0].endsWith(": File too large."), qPrintable(shown[0]));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);

    // A folder that does not exist must also end in exactly one message.
    m_platform->saveAnswers.enqueue(m_dir.filePath("no such folder/results.txt"));
    m_app->FileSaveasText_Action();
    QCOMPARE(m_platform->takeMessages().size(), 1);

    // /proc is a read-only folder even for root; /proc/version exists in it.
    const QByteArray version = readAll("/proc/version");
    m_platform->saveAnswers.enqueue("/proc/version");
    m_app->FileSaveasText_Action();
    shown = m_platform->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith("The results could not be saved to \"version\": "),
             qPrintable(shown[0]));
    QCOMPARE(readAll("/proc/version"), version);
    // The group stored at the start is still there after three failed saves: the store reports
    // group number 2.
    QCOMPARE(storeData().gGroupNumber, 2);
}

void TestSave::saveUnderFileSizeLimit()
{
    // A process prepared as the program prepares itself, under `ulimit -f`: the save is refused
    // with a message, the program lives on.
    storeGroup(programStore(), {1, 5, 5, 5});
    const QString path = m_dir.filePath("limited.txt");
    m_platform->saveAnswers.enqueue(path);
    // The save runs in a forked child, so a process killed by SIGXFSZ would take only the child
    // with it, and the parent can see that in the wait status.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child prepares itself as the program does at startup and does not ignore SIGXFSZ
        // itself, so surviving the save depends on that preparation.
        StartUp::prepareProcess();
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 20;
        setrlimit(RLIMIT_FSIZE, &small);
        m_app->FileSaveasText_Action();
        const QStringList shown = m_platform->takeMessages();
        const bool reported = shown.size() == 1 && shown[0].endsWith(": File too large.");
        // _exit ends the child at once with 0 only for exactly one "File too large." message,
        // without running the test framework's shutdown in the child.
        _exit(reported ? 0 : 1);
    }
    // fork copied the queue, so the child used its own copy of the answer; the parent's copy is
    // cleared here so that no later save can take it.
    m_platform->saveAnswers.clear();
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A signal would mean the child was killed rather than told; the status must show a normal
    // exit with 0.
    QVERIFY2(!WIFSIGNALED(status), qPrintable(QString("signal %1").arg(WTERMSIG(status))));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The refused save must not leave a partial file at the path.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
