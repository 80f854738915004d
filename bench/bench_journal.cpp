// Times the session journal on the fullest store (100 groups of 100 values, 100 results, every
// group named): building its text, and one whole write as the program makes it after a change
// (the text, written through QSaveFile, synced to disk and renamed over the last one). Median of
// 15 runs each, in milliseconds, with the journal's size in bytes:
//   <text ms> <write ms> <bytes>
#include "files/JournalText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/SessionJournal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    std::vector<double> texts, writes;
    std::size_t bytes = 0;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes = Journal::text(store.data(), false).size();
        texts.push_back(timer.nsecsElapsed() / 1e6);
        store.setGroupName(1, "renamed " + std::to_string(run)); // a change, as a user makes one
        timer.restart();
        if (!journal.flush()) return 1;
        writes.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (QFileInfo(journal.path()).size() != qint64(bytes)) return 1;
    std::printf("%.2f %.2f %zu\n", median(texts), median(writes), bytes);
    return 0;
}
