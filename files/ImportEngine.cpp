// SPDX-License-Identifier: GPL-3.0-or-later
// ImportEngine: the one way from an import's bytes to the groups and t-tests to store.
#include "files/ImportEngine.h"

#include "files/PairsReader.h"
#include "files/ResultsReader.h"
#include "stats/Module1.h"

#include <algorithm>
#include <limits>
#include <utility>

// m_sniffer is declared before m_sniffing, so it is built by the time the sniffing scanner takes a
// reference to it.
ImportEngine::ImportEngine(std::size_t maxValues, std::size_t maxGroups, const ImportRoom& room)
    : m_maxValues(maxValues)
    , m_maxGroups(maxGroups)
    , m_room(room)
    , m_sniffing(std::make_unique<LineScanner>(m_sniffer))
{
}

ImportEngine::~ImportEngine() = default;

bool ImportEngine::feed(std::string_view bytes)
{
    // Bytes fed after Previewing or Done are refused with false.
    if (m_stage != Stage::Sniffing && m_stage != Stage::Streaming && m_stage != Stage::Gathering)
        return false;
    // m_fed counts the bytes fed before this piece, so only the first kTextCheck bytes of the
    // whole stream are searched. With 100 bytes already fed, only the first kTextCheck - 100 bytes
    // of this piece are checked.
    if (m_fed < kTextCheck &&
        bytes.substr(0, kTextCheck - m_fed).find('\0') != std::string_view::npos) {
        // No text: nothing read from it counts, however it arrived.
        m_notText = true;
        m_stage = Stage::Done;
        m_layout = ImportLayout::Pairs;
        m_batch = {};
        m_report = {};
        m_scanner.reset();
        m_reader.reset();
        m_start = {};
        return false;
    }
    m_fed += bytes.size();
    switch (m_stage) {
    // The sniffed bytes are also kept in m_start, so the reader chosen later can read them from
    // the first line.
    case Stage::Sniffing:
        m_start.append(bytes);
        m_sniffing->feed(bytes);
        if (m_sniffer.decided()) sniffed();
        break;
    case Stage::Streaming:
        m_scanner->feed(bytes);
        // Items are taken as each piece is read, so a store limit can stop the feed early.
        take(m_reader->take());
        break;
    default:
        // A table is read whole, to be surveyed and shown before anything is stored.
        m_start.append(bytes);
        if (m_start.size() > kLargestTable) {
            m_tooLarge = true;
            m_start = {};
            m_stage = Stage::Done;
        }
        break;
    }
    // Returns false once a limit has stopped the import or the stage is Done.
    return !m_stopped && m_stage != Stage::Done;
}

void ImportEngine::sniffed()
{
    // A table waits in Gathering until finish, while pairs and results start reading at once.
    m_layout = m_sniffer.layout();
    if (m_layout == ImportLayout::Table)
        m_stage = Stage::Gathering;
    else
        stream(m_layout);
}

// Pairs and saved results are read as they arrive, starting with the bytes already sniffed.
void ImportEngine::stream(ImportLayout layout)
{
    if (layout == ImportLayout::Results)
        m_reader = std::make_unique<ResultsReader>(m_maxValues, m_maxGroups);
    else
        m_reader = std::make_unique<PairsReader>(m_maxValues, m_maxGroups);
    m_scanner = std::make_unique<LineScanner>(*m_reader);
    m_stage = Stage::Streaming;
    // The sniffed bytes pass through the new scanner first. m_start is then emptied, since from
    // here on bytes go straight to the scanner.
    m_scanner->feed(m_start);
    m_start = {};
    take(m_reader->take());
}

void ImportEngine::finish(bool complete)
{
    if (m_stage == Stage::Sniffing) {
        // With complete, the sniffer is finished so that it decides, and the branches below go on
        // from whatever stage that decision set.
        if (complete) {
            m_sniffing->finish();
            m_sniffer.finish();
            sniffed();
        } else {
            // Stopped before the layout was clear: the lines read so far, as pairs.
            stream(m_sniffer.layout());
        }
    }
    if (m_stage == Stage::Streaming) {
        // Scanner and reader are finished only when the stream ended and no limit stopped it.
        // Otherwise the items already taken stand as they are.
        if (complete && !m_stopped) {
            m_scanner->finish();
            m_reader->finish(m_scanner->emptyFile());
            take(m_reader->take());
        }
        m_stage = Stage::Done;
    } else if (m_stage == Stage::Gathering) {
        // A complete table goes to its preview, and a cut-off one is not read.
        if (complete)
            startTable(std::exchange(m_start, {}), m_sniffer.format());
        else
            m_stage = Stage::Done;
    }
}

void ImportEngine::startTable(std::string text, const TableFormat& format)
{
    // A file's table is offered as pairs too; pasted cells and a sheet are tables.
    const bool fromFile = m_stage == Stage::Gathering;
    m_layout = ImportLayout::Table;
    m_preview = std::make_unique<ImportPreview>(std::move(text), format, fromFile, m_maxValues,
                                                m_maxGroups);
    m_preview->firstGroupNumber = m_room.firstGroupNumber;
    m_preview->roomForGroups = m_room.groups;
    m_stage = Stage::Previewing;
    // A table given directly always waits for its preview. A file's table waits only when its
    // survey finds a table; otherwise its text is read at once as pairs, with the report kept in
    // m_report.
    if (!fromFile || m_preview->survey().table) return;
    // A line wider than the header: not a table after all, but pairs.
    PairsReader reader(m_maxValues, m_maxGroups);
    take(readText(reader, m_preview->text()));
    m_report = reader.report();
    m_layout = ImportLayout::Pairs;
    m_preview.reset();
    m_stage = Stage::Done;
}

void ImportEngine::readTable()
{
    // Only a waiting preview is read, and only once, because the stage is then Done.
    if (m_stage != Stage::Previewing || !m_preview) return;
    ImportReport report;
    take(m_preview->read(report));
    m_report = std::move(report);
    // More groups than the limit stops the import with the too-many-groups message, unless a limit
    // was already met.
    if (!m_stopped && m_report.groupsPastLimit) setLimit(Module1::kTooManyGroups);
    m_stage = Stage::Done;
}

void ImportEngine::take(std::vector<ImportItem> items)
{
    // Items are taken in order until a limit is met, and the rest are dropped. A test names groups
    // by their index in this batch, so a test on a group not taken is skipped without stopping the
    // import.
    for (ImportItem& item : items) {
        if (m_stopped) return;
        if (item.isTest) {
            // A t-test on a group this import does not store is not run.
            if (item.first >= m_batch.groups.size() || item.second >= m_batch.groups.size())
                continue;
            if (m_batch.tests.size() >= m_room.tests)
                setLimit(Module1::kTooManyTests);
            else
                m_batch.tests.push_back({item.first, item.second});
        } else if (m_batch.groups.size() >= m_room.groups) {
            setLimit(Module1::kTooManyGroups);
        } else if (item.values.size() > m_maxValues) {
            setLimit(Module1::kTooManyValues);
        } else {
            m_batch.groups.push_back(std::move(item));
        }
    }
}

void ImportEngine::setLimit(const std::string& limit)
{
    // Every call stops further taking, but only the first limit becomes the batch's message.
    m_stopped = true;
    if (m_batch.limit.empty()) m_batch.limit = limit;
}

void ImportEngine::stop(const std::string& limit)
{
    setLimit(limit);
}

const ImportReport& ImportEngine::report() const
{
    // While a stream reader exists, its report is the one returned. Otherwise m_report is
    // returned, which is filled for a table or for a text read as pairs.
    return m_reader ? m_reader->report() : m_report;
}

std::string ImportEngine::message() const
{
    return importMessage(m_batch.limit, report());
}

ImportRead readImport(std::string_view text, std::size_t maxValues, std::size_t maxGroups,
                      std::size_t step)
{
    constexpr std::size_t kEvery = std::numeric_limits<std::size_t>::max();
    // Room for groups and tests is unbounded here, and the first group number is 1.
    ImportEngine engine(maxValues, maxGroups, {kEvery, kEvery, 1});
    // Step 0 feeds the text at once, and the max keeps the step above zero so the loop always
    // advances. With step 3 and 10 bytes, the pieces are bytes 0–2, 3–5, 6–8 and 9.
    if (step == 0) step = std::max<std::size_t>(text.size(), 1);
    for (std::size_t i = 0; i < text.size(); i += step)
        if (!engine.feed(text.substr(i, step))) break;
    engine.finish(true);
    // A table that waits is read with the options its preview chose by default.
    if (engine.preview()) engine.readTable();
    ImportRead result;
    result.layout = engine.layout();
    result.report = engine.report();
    ImportBatch batch = engine.takeBatch();
    result.items = std::move(batch.groups);
    // Tests follow all the groups as items marked isTest, each holding its two group indices.
    for (const ImportBatch::Test& t : batch.tests) {
        ImportItem test;
        test.isTest = true;
        test.first = t.first;
        test.second = t.second;
        result.items.push_back(std::move(test));
    }
    return result;
}
