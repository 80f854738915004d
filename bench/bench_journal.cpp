// SPDX-License-Identifier: GPL-3.0-or-later
// Times the session journal on the fullest store (100 groups of 100 values, 100 results, every
// group named): building its text, writing it to a file, and one whole write as the program
// makes it after a change (the text, written through QSaveFile, synced to disk and renamed over
// the last one), the sync being the disk's own time. Median of 15 runs each, in milliseconds,
// with the journal's size in bytes:
//   <text ms> <written ms> <written and synced ms> <bytes>
#include "files/JournalText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/SessionJournal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    DataStore store;
    for (int g = 1; g <= Module1::kMaxGroups; ++g) {
        std::vector<double> values;
        for (int v = 1; v <= Module1::kMaxValues; ++v)
            values.push_back(g * 1000 + v * 0.37);
        store.addValues(values.data(), static_cast<std::int64_t>(values.size()));
        store.storeGroup("group of dose " + std::to_string(g));
    }
    for (int k = 1; k <= Module1::kMaxTests; ++k)
        store.storeTestResult(k, k % Module1::kMaxGroups + 1, 2.1213203435596424, 0.05, 198);

    QTemporaryDir folder;
    SessionJournal journal(store, folder.path());
    if (!folder.isValid() || !journal.open().isEmpty()) return 1;
    std::vector<double> texts, written, synced;
    // The program's writes first, each after a change as a user makes one, so that the plain
    // files' own metadata is not in the syncs.
    for (int run = 0; run < 15; ++run) {
        store.setGroupName(1, "renamed " + std::to_string(run));
        QElapsedTimer timer;
        timer.start();
        if (!journal.flush()) return 1;
        synced.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::size_t bytes = 0;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::string text = Journal::text(store.data(), false);
        texts.push_back(timer.nsecsElapsed() / 1e6);
        bytes = text.size();
        // A new file each time: ext4 flushes a file rewritten after a truncation as it closes.
        QFile plain(folder.filePath(QStringLiteral("plain-%1.journal").arg(run)));
        if (!plain.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            plain.write(text.data(), qint64(bytes)) != qint64(bytes))
            return 1;
        plain.close();
        written.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (QFileInfo(journal.path()).size() != qint64(bytes)) return 1;
    std::printf("%.2f %.2f %.2f %zu\n", median(texts), median(written), median(synced), bytes);
    return 0;
}
