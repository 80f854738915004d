// SPDX-License-Identifier: GPL-3.0-or-later
// Times the import and save commands in the running program with its windows.
//   bench_files                 the largest file the store allows (100 groups of 100 values):
//                               import and save, median of 15 runs each, in milliseconds, and
//                               the largest peak memory of an import above the memory before it
//   bench_files FOLDER KIND     one import of a file made in FOLDER and deleted after: "groups"
//                               (1 GiB of small groups), "labels" (1 GiB of label lines, read to
//                               its end) or "line" (one line of 100 MB); prints
//                               milliseconds and the peak resident memory above the program's
//                               own at the start of the import, in KiB; "sheet" (an .xlsx sheet
//                               of 100 columns x 10,000 rows): until its preview shows its
//                               groups; "bomb" (an .xlsx whose sheet unpacks to 1 GiB): until it
//                               is refused (and the processor time, in milliseconds)
#include "app/App.h"
#include "files/ImportPreview.h"
#include "platform/Platform.h"
#include "stats/Module1.h"
#include "store/DataStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Answers every dialog with the file being measured and never cancels.
class BenchPlatform final : public Platform {
public:
    QString path;
    int messages = 0;
    void message(const QString&) override { ++messages; }
    int ask(const QString&, const QStringList&, int, int) override { return -1; }
    QString openFile(const QStringList&) override { return path; }
    QString saveFile(const QStringList&, const QString&, QString*) override { return path; }
    // The preview shows: the time and memory it took to get here, and its groups.
    bool importPreview(ImportPreview& preview) override
    {
        preview.outcome();
        previewShown();
        return false;
    }
    std::function<void()> previewShown = [] {};
    bool pageSetup(QPrinter&) override { return false; }
    bool print(QPrinter&) override { return false; }
    std::unique_ptr<Progress> progress(const QString&) override
    {
        struct Quiet final : Progress {
            bool update(qint64, qint64) override { return true; }
        };
        return std::make_unique<Quiet>();
    }
    QSize screenSize() override { return {1280, 1024}; }
    QRect availableGeometry() override { return {0, 0, 1280, 1024}; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Peak memory counts from here: the kernel resets the high-water mark on request. Returns the
// resident memory now.
long resetPeak()
{
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    return statusKiB("VmRSS:");
}

struct Timed {
    double ms;
    long peakKiB; // resident high-water mark above the memory just before the import
};

// One import in a freshly started program, as a user would start it.
Timed timedImport(App& app, BenchPlatform& bench, const QString& input)
{
    app.start();
    QCoreApplication::processEvents();
    bench.path = input;
    const long before = resetPeak();
    QElapsedTimer timer;
    timer.start();
    app.importFile(input);
    QCoreApplication::processEvents(); // the windows show what was imported
    return {timer.nsecsElapsed() / 1e6, statusKiB("VmHWM:") - before};
}

// Writes size bytes made of the block repeated, the last one cut.
bool writeRepeated(const QString& path, const QByteArray& block, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray chunk = block.repeated(qMax<qsizetype>(1, (1 << 20) / block.size()));
    for (qint64 written = 0; written < size;) {
        const qint64 n = qMin<qint64>(chunk.size(), size - written);
        if (file.write(chunk.constData(), n) != n) return false;
        written += n;
    }
    return true;
}

int largest(BenchPlatform& bench)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("largest.txt");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        for (int g = 1; g <= 100; ++g) {
            file.write("group " + QByteArray::number(g) + "\n");
            for (int v = 1; v <= 100; ++v)
                file.write(QByteArray::number(g * 1000 + v * 0.37, 'g', 10) +
                           (v < 100 ? "," : "\n"));
        }
    }
    std::vector<double> imports, saves;
    long peak = 0;
    for (int run = 0; run < 15; ++run) {
        closeAll();
        App app; // a fresh program and store each time
        const Timed imported = timedImport(app, bench, input);
        imports.push_back(imported.ms);
        peak = std::max(peak, imported.peakKiB);
        if (app.store().data().gGroupNumber != 101 || bench.messages != 0) return 1;
        bench.path = dir.filePath("results.txt");
        QElapsedTimer timer;
        timer.start();
        app.FileSaveasText_Action();
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%.1f %.1f %ld\n", median(imports), median(saves), peak);
    return 0;
}

// An .xlsx file of one sheet: a header row and rows of numbers, or (bomb) 1 GiB of blanks.
bool writeWorkbook(const QString& path, bool bomb)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return false;
    auto member = [&zip](const QString& name, const std::function<bool(QuaZipFile&)>& write) {
        QuaZipFile file(&zip);
        return file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, 1) &&
               write(file) && (file.close(), file.getZipError() == UNZ_OK);
    };
    auto text = [](const QByteArray& bytes) {
        return [bytes](QuaZipFile& f) { return f.write(bytes) == bytes.size(); };
    };
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/";
    bool made =
        member("[Content_Types].xml", text("<Types " + ns + "package/2006/content-types\"/>")) &&
        member("_rels/.rels",
               text("<Relationships " + ns +
                    "package/2006/relationships\"><Relationship Id=\"r1\" Type=\"" +
                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")) &&
        member("xl/workbook.xml",
               text("<workbook " + ns + "spreadsheetml/2006/main\" xmlns:r=\"" +
                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"r1\"/></sheets>"
                    "</workbook>")) &&
        member("xl/_rels/workbook.xml.rels",
               text("<Relationships " + ns +
                    "package/2006/relationships\"><Relationship Id=\"r1\" Type=\"" +
                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"));
    made =
        made && member("xl/worksheets/sheet1.xml", [&](QuaZipFile& f) {
            QByteArray head = "<worksheet " + ns + "spreadsheetml/2006/main\"><sheetData>";
            if (bomb) {
                const QByteArray blanks(1 << 20, ' ');
                bool fine = f.write(head) == head.size();
                for (int i = 0; fine && i < 1024; ++i)
                    fine = f.write(blanks) == blanks.size();
                return fine && f.write("</sheetData></worksheet>") > 0;
            }
            head += "<row r=\"1\">";
            for (int c = 1; c <= 100; ++c)
                head +=
                    "<c t=\"inlineStr\"><is><t>column " + QByteArray::number(c) + "</t></is></c>";
            head += "</row>";
            if (f.write(head) != head.size()) return false;
            for (int r = 2; r <= 10001; ++r) {
                QByteArray row = "<row r=\"" + QByteArray::number(r) + "\">";
                for (int c = 1; c <= 100; ++c)
                    row += "<c><v>" + QByteArray::number(r * 0.37 + c * 1.1, 'g', 15) + "</v></c>";
                row += "</row>";
                if (f.write(row) != row.size()) return false;
            }
            return f.write("</sheetData></worksheet>") > 0;
        });
    zip.close();
    return made && zip.getZipError() == UNZ_OK;
}

int oneSheet(App& app, BenchPlatform& bench, const QString& folder, bool bomb)
{
    const QString input = folder + (bomb ? "/bomb.xlsx" : "/sheet.xlsx");
    if (!writeWorkbook(input, bomb)) {
        QFile::remove(input);
        return 1;
    }
    app.start();
    QCoreApplication::processEvents();
    int previews = 0;
    Timed shown{};
    double shownCpu = 0;
    QElapsedTimer timer;
    long before = 0;
    // The processor time too: on a machine shared with other work, the time it took alone.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    double cpuBefore = 0;
    bench.previewShown = [&] {
        ++previews;
        shown = {timer.nsecsElapsed() / 1e6, statusKiB("VmHWM:") - before};
        shownCpu = cpuMs() - cpuBefore;
    };
    before = resetPeak();
    cpuBefore = cpuMs();
    timer.start();
    app.importFile(input);
    const Timed refused{timer.nsecsElapsed() / 1e6, statusKiB("VmHWM:") - before};
    const double refusedCpu = cpuMs() - cpuBefore;
    QFile::remove(input);
    // The sheet shows its preview; the bomb is refused with one message.
    if (bomb ? (previews != 0 || bench.messages != 1) : previews != 1) return 1;
    const Timed& result = bomb ? refused : shown;
    std::printf("%.1f %ld %.1f\n", result.ms, result.peakKiB, bomb ? refusedCpu : shownCpu);
    return 0;
}

int oneFile(App& app, BenchPlatform& bench, const QString& folder, const QString& kind)
{
    if (kind == "sheet" || kind == "bomb") return oneSheet(app, bench, folder, kind == "bomb");
    const QString input = folder + "/import-" + kind + ".txt";
    const bool groups = kind == "groups";
    const bool labels = kind == "labels";
    // Small groups, or one value line of 100 MB: a label, then "1,2,3,...".
    bool made = false;
    if (groups || labels) {
        made = writeRepeated(input, groups ? "group\n1,2,3\n" : "a label of some words\n",
                             qint64(1) << 30);
    } else {
        QFile file(input);
        const QByteArray values = QByteArray("1.5,").repeated(1 << 18); // 1 MiB
        made = file.open(QIODevice::WriteOnly) && file.write("label\n") == 6;
        for (int i = 0; made && i < 100; ++i)
            made = file.write(values) == values.size();
        made = made && file.write("1\n") == 2;
    }
    if (!made) {
        QFile::remove(input);
        return 1;
    }
    const Timed imported = timedImport(app, bench, input);
    QFile::remove(input);
    // The groups fill the store and draw the limit message; the labels draw one for the last of
    // them; the line is too long a group.
    if (app.store().data().gGroupNumber != (groups ? 101 : 1) || bench.messages != 1) return 1;
    std::printf("%.1f %ld\n", imported.ms, imported.peakKiB);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    BenchPlatform bench;
    setPlatform(&bench);
    if (argc == 3) {
        App app;
        return oneFile(app, bench, argv[1], argv[2]);
    }
    return largest(bench);
}
