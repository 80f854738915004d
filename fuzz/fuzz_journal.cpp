// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a session journal, as they are and with a right end line added (so that the reader
// past the checksum is reached): never a crash or a hang; a journal taken is within the store's
// extents (values finite, every count and group number in range, names clean, tests naming stored
// groups) and writes back to exactly its own bytes. Taken into a store, groups deleted (those the
// input's bytes pick) and a new session are each undone to exactly the journal taken, and a change
// after a removal leaves nothing to undo.
#include "files/JournalText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string sealed(std::string_view body)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : body) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    std::string out(body);
    out += "end ";
    for (int shift = 60; shift >= 0; shift -= 4)
        out += "0123456789abcdef"[(hash >> shift) & 0xF];
    out += '\n';
    return out;
}

// Every removal undone gives back the session bit for bit.
void checkUndo(const Module1& m, std::string_view bytes)
{
    DataStore store;
    store.restore(m);
    const std::string before = Journal::text(store.data(), false);
    std::vector<std::int64_t> groups;
    for (std::int64_t g = 1; g < m.gGroupNumber && g <= Module1::kMaxGroups; ++g)
        if (!bytes.empty() &&
            (static_cast<unsigned char>(bytes[std::size_t(g) % bytes.size()]) & (1u << (g % 8))))
            groups.push_back(g);
    if (store.deleteGroups(groups)) {
        if (!store.canUndoRemoval() || !store.undoRemoval() ||
            Journal::text(store.data(), false) != before)
            std::abort();
    } else if (store.canUndoRemoval()) {
        std::abort();
    }
    store.newSession();
    const bool something = m.storedGroupCount() > 0 || m.gCount > 0 || m.gTestCount > 0;
    if (store.canUndoRemoval() != something) std::abort();
    if (something) {
        // A change after the removal ends what can be undone.
        if (!store.addValue(1) || store.canUndoRemoval() || store.undoRemoval()) std::abort();
        if (!store.removeValue(1)) std::abort();
        store.restore(m);
        store.newSession();
        if (!store.undoRemoval() || Journal::text(store.data(), false) != before) std::abort();
    }
}

void check(std::string_view text)
{
    const Journal::Reading reading = Journal::read(text);
    if (!reading.data) {
        if (reading.refusal.empty()) std::abort();
        return;
    }
    const Module1& m = *reading.data;
    if (!reading.refusal.empty() || m.gCount < 0 || m.gCount > Module1::kMaxValues ||
        m.gGroupNumber < 1 || m.gGroupNumber > Module1::kMaxGroups + 1 || m.gTestCount < 0 ||
        m.gTestCount > Module1::kMaxTests || (m.gCount > 0 && m.noRoomForGroup()))
        std::abort();
    for (std::int64_t i = 1; i <= Module1::kMaxValues; ++i)
        if (i <= m.gCount ? !std::isfinite(m.gData[i]) : m.gData[i] != 0) std::abort();
    for (std::int64_t g = 1; g < m.gGroupNumber; ++g) {
        const double n = m.gStoredData[g][0];
        if (!(n >= 0 && n <= Module1::kMaxValues) || n != std::trunc(n) ||
            m.gTheData[Module1::NRow][g] != n || groupNameFrom(m.gGroupName[g]) != m.gGroupName[g])
            std::abort();
        for (std::int64_t i = 1; i <= static_cast<std::int64_t>(n); ++i)
            if (!std::isfinite(m.gStoredData[g][i])) std::abort();
    }
    for (std::int64_t k = 1; k <= m.gTestCount; ++k)
        if (m.isStoredTest(k))
            for (const int row : {Module1::FirstGroupRow, Module1::SecondGroupRow})
                if (!m.isStoredGroup(static_cast<std::int64_t>(m.gTTests[row][k])) ||
                    m.gTTests[row][k] != std::trunc(m.gTTests[row][k]))
                    std::abort();
    if (Journal::text(m, reading.saved) != text) std::abort();
    checkUndo(m, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text);
    check(sealed(text));
    return 0;
}
