// SPDX-License-Identifier: GPL-3.0-or-later
// ImportEngine: the one way from an import's text to what is stored: the layout sniffed from the
// first lines, pairs and saved results read as the bytes arrive, a table kept whole for its
// preview, and the groups and t-tests that fit the store's room, with the import's one message.
// The import command, the fuzzer, the benchmarks and the tests all read through it.
#pragma once

#include "files/ImportPreview.h"
#include "files/ImportReader.h"
#include "files/LayoutSniffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What an import stores: its groups in file order, then the t-tests of a saved results file to
// run again, each on two of these groups (from 0); and the store's limit that stopped it.
struct ImportBatch {
    struct Test {
        std::size_t first = 0;
        std::size_t second = 0;
    };
    std::vector<ImportItem> groups;
    std::vector<Test> tests;
    std::string limit;
};

// The store's room when the import starts.
struct ImportRoom {
    std::size_t groups = 100; // whole groups that can still be stored
    std::size_t tests = 100;  // t-test results
    // The number the first group will be stored under, for the names a preview shows.
    std::int64_t firstGroupNumber = 1;
};

class ImportEngine {
public:
    ImportEngine(std::size_t maxValues, std::size_t maxGroups, const ImportRoom& room);
    ~ImportEngine();
    ImportEngine(const ImportEngine&) = delete;
    ImportEngine& operator=(const ImportEngine&) = delete;

    // The bytes of a file as they arrive. False once no more are wanted: a zero byte among the
    // first kTextCheck bytes (no text), a limit of the store met, or a table larger than
    // kLargestTable.
    bool feed(std::string_view bytes);
    // The end of the bytes: complete when the file was read to its end; else reading stopped
    // (cancelled, an error), what was read before counts, and a table is not read at all.
    void finish(bool complete);
    // A table given whole (a spreadsheet's sheet, pasted cells): its preview waits.
    void startTable(std::string text, const TableFormat& format);

    bool notText() const { return m_notText; }
    bool tooLarge() const { return m_tooLarge; }
    // The layout read: a file's table whose rows do not fit its header is read as pairs.
    ImportLayout layout() const { return m_layout; }
    // A table waiting for the user's choice; nullptr when none waits.
    ImportPreview* preview() { return m_preview.get(); }
    // Reads the table as its preview says now.
    void readTable();
    // A limit met outside the text (a file that could not be read to its end); the first limit
    // met is the one said.
    void stop(const std::string& limit);

    const ImportBatch& batch() const { return m_batch; }
    ImportBatch takeBatch() { return std::move(m_batch); }
    const ImportReport& report() const;
    // The import's one message box: the limit, then what the text did not give; empty when
    // there is nothing to say.
    std::string message() const;

    static constexpr std::size_t kTextCheck = 256 * 1024;
    static constexpr std::size_t kLargestTable = 64 * 1024 * 1024;

private:
    enum class Stage { Sniffing, Streaming, Gathering, Previewing, Done };
    void sniffed();
    void stream(ImportLayout layout);
    void take(std::vector<ImportItem> items);
    void setLimit(const std::string& limit);

    std::size_t m_maxValues;
    std::size_t m_maxGroups;
    ImportRoom m_room;
    Stage m_stage = Stage::Sniffing;
    ImportLayout m_layout = ImportLayout::Pairs;
    std::size_t m_fed = 0;
    bool m_notText = false;
    bool m_tooLarge = false;
    bool m_stopped = false; // a limit was met: nothing more is taken
    LayoutSniffer m_sniffer;
    std::unique_ptr<LineScanner> m_sniffing;
    std::string m_start; // the bytes read while sniffing, and a table's whole text
    std::unique_ptr<ImportReader> m_reader;
    std::unique_ptr<LineScanner> m_scanner;
    std::unique_ptr<ImportPreview> m_preview;
    ImportReport m_report; // a table's, or a text read whole as pairs
    ImportBatch m_batch;
};

// A whole import text read through the engine as a file's bytes, a table as the preview first
// offers it, with room for every group: the layout, the groups and tests, and what was not read.
// The text is fed in pieces of step bytes (0: at once), as a stream delivers it.
struct ImportRead {
    ImportLayout layout = ImportLayout::Pairs;
    std::vector<ImportItem> items; // the groups, then the tests (isTest) on them
    ImportReport report;
};
ImportRead readImport(std::string_view text, std::size_t maxValues, std::size_t maxGroups,
                      std::size_t step = 0);
