// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program writes, under faults: on a full disk and in a read-only folder the old
// file keeps its bytes, no temporary file is left, and the message names the file and gives the
// system's reason.
#include "app/App.h"
#include "app/Menu.h"
#include "commands/FileWrite.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/CompareGroupsWindow.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a whole file; one that cannot be opened gives "(unreadable)", which differs from the old
// bytes expected, so a deleted file fails the comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A file system of 16 KiB of its own, mounted on a fresh folder for one test (as root, where
// the kernel allows it) and gone with the object.
class SmallDisk {
public:
    SmallDisk()
    {
        // Mounts only with an effective user of root; otherwise, or when mount fails, m_refusal
        // holds the reason and the folder stays an ordinary temporary folder.
        if (::geteuid() != 0) {
            m_refusal = "it needs root";
        } else if (::mount("varimox-test", QFile::encodeName(m_folder.path()).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, "size=16k,mode=0755") != 0) {
            // errno is read right after the failing mount, before another call can change it.
            m_refusal = std::strerror(errno);
        }
    }
    // The body runs before m_folder is destroyed, so unmounting comes before the temporary folder
    // is removed; MNT_DETACH detaches it even while a file in it is still open.
    ~SmallDisk()
    {
        if (m_refusal.isEmpty())
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    // Copies are deleted because two objects would unmount the same folder.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why no file system could be mounted; empty when it is.
    QString refusal() const { return m_refusal; }
    QString folder() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    QStringList entries() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file shows up in the
        // comparison.
        return QDir(m_folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Fills every byte left with a file of its own.
    bool fill() const
    {
        QFile filler(filePath("filler"));
        // Unbuffered, so each write goes straight to the file system and the first short or failed
        // write ends the loop once the disk is full. The result is false only when the filler
        // cannot be opened.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        return true;
    }
    bool makeReadOnly() const
    {
        // Remounts the same tmpfs read-only and repeats nosuid and nodev, since a remount sets its
        // flags anew.
        return ::mount(nullptr, QFile::encodeName(m_folder.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    // Members are built before the constructor body runs, so this folder already exists when tmpfs
    // is mounted on it.
    QTemporaryDir m_folder;
    QString m_refusal;
};

} // namespace

class TestFileWrites : public ProgramSuite {
    Q_OBJECT
public:
    TestFileWrites()
        : ProgramSuite(true)
    {
    }

private slots:
    void fullDisk_data();
    void fullDisk();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void replacesWholeKeepingPermissionsAndLinks();

private:
    void everyForm();
    // Two groups stored and tested, the details open: every form can be written (the Compare
    // groups window is opened where its chart is saved).
    void prepare();
    // Saves (or prints) in the form named to path.
    void save(const QString& form, const QString& path);
};

void TestFileWrites::everyForm()
{
    // form chooses the path taken in save, name is the old file's name, and what is the opening
    // words of the expected message.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("what");
    QTest::newRow("results text") << "results text"
                                  << "old.txt"
                                  << "The results";
    // Forms that start with "File" are menu entries triggered by name.
    QTest::newRow("results CSV") << "FileExportResults"
                                 << "old.csv"
                                 << "The results";
    QTest::newRow("groups CSV") << "FileExportGroups"
                                << "old.csv"
                                << "The groups";
    // A bare MIME type is saved through the details window's save button.
    QTest::newRow("details PDF") << "application/pdf"
                                 << "old.pdf"
                                 << "The details";
    QTest::newRow("details PNG") << "image/png"
                                 << "old.png"
                                 << "The details";
    QTest::newRow("chart SVG") << "image/svg+xml"
                               << "old.svg"
                               << "The chart";
    QTest::newRow("chart PNG 300 dpi") << "image/png;dpi=300"
                                       << "old.png"
                                       << "The chart";
    QTest::newRow("chart PNG 600 dpi") << "image/png;dpi=600"
                                       << "old.png"
                                       << "The chart";
    // The "groups " prefix sends the save to the Compare groups window.
    QTest::newRow("groups chart SVG") << "groups image/svg+xml"
                                      << "old.svg"
                                      << "The chart";
    QTest::newRow("groups chart PNG 600 dpi") << "groups image/png;dpi=600"
                                              << "old.png"
                                              << "The chart";
    // Printing goes to a PDF file through the printer answer.
    QTest::newRow("printed to PDF") << "print"
                                    << "old.pdf"
                                    << "The report";
}

void TestFileWrites::prepare()
{
    // Types the worked groups, then clicks T test, Calculate and Details in that order; each click
    // opens the window the next one uses.
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    QVERIFY(openInstance<TestDetailsWindow>());
}

void TestFileWrites::save(const QString& form, const QString& path)
{
    if (form == "results text") {
        m_platform->saveAnswers.enqueue(path);
        m_app->FileSaveasText_Action();
    } else if (form.startsWith("File")) {
        m_platform->saveAnswers.enqueue(path);
        // enableMenuItems runs before the trigger because a disabled QAction ignores trigger().
        menu().enableMenuItems();
        menu().entry(form)->trigger();
    } else if (form == "print") {
        // The queued print answer sends the output to a PDF at path and returns true as the
        // dialog's answer.
        m_platform->printAnswers.enqueue([path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        menu().enableMenuItems();
        menu().FilePrint()->trigger();
    } else if (form.startsWith("groups ")) {
        menu().OptionsCompareGroups()->trigger();
        // "groups " is 7 characters long, so mid(7) leaves just the MIME type.
        m_platform->saveType = form.mid(7);
        m_platform->saveAnswers.enqueue(path);
        QTest::mouseClick(control<QPushButton>(openInstance<CompareGroupsWindow>(), "SaveButton"),
                          Qt::LeftButton);
    } else {
        m_platform->saveType = form;
        m_platform->saveAnswers.enqueue(path);
        QTest::mouseClick(control<QPushButton>(openInstance<TestDetailsWindow>(), "SaveButton"),
                          Qt::LeftButton);
    }
}

void TestFileWrites::fullDisk_data()
{
    everyForm();
}

// The chart's SVG once left a 0-byte file and no message, and the PNG a message without reason.
void TestFileWrites::fullDisk()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, what);
    // Mounted for this test alone and unmounted when it returns, including through QSKIP.
    const SmallDisk disk;
    if (!disk.refusal().isEmpty())
        QSKIP(qPrintable("No small file system to fill: mounting a tmpfs failed (" +
                         disk.refusal() + ")"));
    prepare();
    const QString old = disk.filePath(name);
    {
        // The old file is written before the disk is filled, so it holds known bytes when the save
        // fails.
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the old file\n");
    }
    QVERIFY(disk.fill());
    // The snapshot includes the filler and the old file.
    const QStringList before = disk.entries();
    save(form, old);
    // Exactly one message, naming the file without its folder: for "chart SVG", "The chart could
    // not be saved to \"old.svg\": No space left on device."
    QCOMPARE(m_platform->takeMessages(), QStringList{what + " could not be saved to \"" + name +
                                                     "\": No space left on device."});
    QCOMPARE(readAll(old), QByteArray("the old file\n"));
    // No new entry, so no temporary file is left behind.
    QCOMPARE(disk.entries(), before);
}

void TestFileWrites::readOnlyFolder_data()
{
    everyForm();
}

void TestFileWrites::readOnlyFolder()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, what);
    // Root writes into any folder whatever its permissions: a file system mounted read-only
    // stops it.
    const SmallDisk disk;
    const bool root = ::geteuid() == 0;
    // Only root needs the tmpfs; any other user works in a plain temporary folder whose
    // permissions stop the write.
    if (root && !disk.refusal().isEmpty())
        QSKIP(qPrintable("No read-only folder for root: mounting a tmpfs failed (" +
                         disk.refusal() + ")"));
    QTemporaryDir plain;
    const QString folder = root ? disk.folder() : plain.path();
    prepare();
    const QString old = QDir(folder).filePath(name);
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the old file\n");
    }
    if (root)
        QVERIFY(disk.makeReadOnly());
    else
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // "." and ".." are included here, the same on both sides of the later comparison.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
    save(form, old);
    if (!root)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The reason differs: "Read-only file system." for root, "Permission denied." for other users.
    QCOMPARE(m_platform->takeMessages(),
             QStringList{what + " could not be saved to \"" + name +
                         "\": " + (root ? "Read-only file system." : "Permission denied.")});
    QCOMPARE(readAll(old), QByteArray("the old file\n"));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// A file replaced keeps its permissions; a link keeps linking to the file, which gets the new
// bytes; nothing else is left in the folder. A folder at the name is refused.
void TestFileWrites::replacesWholeKeepingPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("results.txt");
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old text is longer than "new\n", so a write that did not truncate would leave its
        // tail visible.
        old.write("an older and longer text than the new one, which must not show through\n");
    }
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(file, dir.filePath("link.txt")));
    // writeWhole returns an empty string on success and the system's reason otherwise; here it
    // writes through the link.
    QCOMPARE(FileWrite::writeWhole(dir.filePath("link.txt"), "new\n"), QString());
    QCOMPARE(readAll(file), QByteArray("new\n"));
    // The link is still a symlink, so the file behind it was written and the link itself was not
    // replaced.
    QVERIFY(QFileInfo(dir.filePath("link.txt")).isSymLink());
    // The old read and write bits for owner and group survive; QFile reports ReadUser and
    // WriteUser as well, because the user running the test owns the file.
    QCOMPARE(QFile::permissions(file), QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner |
                                           QFile::WriteUser | QFile::ReadGroup);
    // Only the two original names remain, so no temporary file is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"link.txt", "results.txt"}));

    QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
    QCOMPARE(FileWrite::writeWhole(dir.filePath("folder.txt"), "new\n"), "Is a directory");
    QVERIFY(QFileInfo(dir.filePath("folder.txt")).isDir());
    // A device such as /dev/null is refused with "Not a regular file".
    QCOMPARE(FileWrite::writeWhole("/dev/null", "new\n"), "Not a regular file");
}

QTEST_MAIN(TestFileWrites)
#include "tst_filewrites.moc"
