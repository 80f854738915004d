// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of the session's data: every write, its announcement and its undo.
#include "store/DataStore.h"

#include <QStringList>

#include <algorithm>

namespace {

// counted(1, "group", "groups") gives "1 group"; counted(3, ...) gives "3 groups".
QString counted(std::int64_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& parts)
{
    // An empty list gives an empty string and a single part gives itself; ["2", "5", "7"] gives
    // "2, 5 and 7".
    if (parts.size() < 2) return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           parts.constLast();
}

// The stored results that compare one of the groups.
std::int64_t resultsComparing(const Module1& m, const std::vector<std::int64_t>& groups)
{
    std::int64_t tests = 0;
    for (std::int64_t k = 1; k <= std::min(m.gTestCount, Module1::kMaxTests); ++k) {
        if (!m.isStoredTest(k)) continue;
        // The break counts a result once even when both of its groups are among those deleted.
        for (const std::int64_t g : {m.storedTest(k).group1, m.storedTest(k).group2})
            if (std::find(groups.begin(), groups.end(), g) != groups.end()) {
                ++tests;
                break;
            }
    }
    return tests;
}

} // namespace

DataStore::DataStore()
    : m_data(std::make_unique<Module1>())
{
}

DataStore::~DataStore() = default;

bool DataStore::addValues(const double* values, std::int64_t count)
{
    // This is read before adding, since adding moves gCount on. With 3 values typed, adding 2
    // announces positions 4 and 5.
    const std::int64_t first = m_data->gCount + 1;
    if (!m_data->addValues(values, count)) return false;
    // Adding nothing succeeds without a change, so a pending undo stays available.
    if (count == 0) return true;
    // changing() runs before the announcement, so observers of the change already see that the
    // undo is gone.
    changing();
    emit valuesAdded(first, count);
    return true;
}

bool DataStore::addValue(double value)
{
    return addValues(&value, 1);
}

bool DataStore::removeValue(std::int64_t position)
{
    if (!m_data->removeValue(position)) return false;
    changing();
    emit valueRemoved(position);
    return true;
}

bool DataStore::storeGroup(std::string_view name)
{
    // The number read before storing moves gGroupNumber on is the one announced for the new group.
    const std::int64_t g = m_data->gGroupNumber;
    if (!m_data->storeGroup(name)) return false;
    changing();
    emit groupStored(g);
    return true;
}

bool DataStore::storeGroups(const std::vector<Module1::NamedGroup>& groups, bool joinTyped)
{
    const std::int64_t first = m_data->gGroupNumber;
    const auto count = static_cast<std::int64_t>(groups.size());
    if (!m_data->storeGroups(groups.data(), count, joinTyped)) return false;
    if (count == 0) return true;
    changing();
    emit groupsStored(first, count);
    return true;
}

bool DataStore::storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level,
                                double df)
{
    if (!m_data->storeTestResult(group1, group2, t, level, df)) return false;
    changing();
    // After a successful store, gTestCount is the new result's number.
    emit testStored(m_data->gTestCount);
    return true;
}

bool DataStore::setGroupName(std::int64_t g, std::string_view name)
{
    if (!m_data->isStoredGroup(g)) return false;
    const std::string before(m_data->givenName(g));
    m_data->setGroupName(g, name);
    // Setting the same given name is no change: nothing is announced and the undo survives.
    if (m_data->givenName(g) == before) return true;
    changing();
    emit groupNameChanged(g);
    // shownTest() reads names from the store, so renaming either of its groups changes what is on
    // show.
    if (m_shown && (m_shown->group1 == g || m_shown->group2 == g)) emit shownTestChanged();
    return true;
}

void DataStore::setDataFlag(std::int64_t mode)
{
    // No changing() here: switching the entry mode does not end a pending undo.
    if (m_data->gDataFlag == mode) return;
    m_data->gDataFlag = mode;
    emit entryModeChanged(mode);
}

void DataStore::setStartValues()
{
    const std::int64_t mode = m_data->gDataFlag;
    m_data->setStartValues();
    if (mode != m_data->gDataFlag) emit entryModeChanged(m_data->gDataFlag);
}

void DataStore::restore(const Module1& data)
{
    // changing() drops any undo copy first. replace() itself does not, which lets undoRemoval and
    // newSession use it without losing their own copy.
    changing();
    replace(data);
}

void DataStore::replace(const Module1& data)
{
    // The incoming gDataFlag is overwritten with the current one, so the entry mode survives the
    // replacement.
    const std::int64_t mode = m_data->gDataFlag;
    *m_data = data;
    m_data->gDataFlag = mode;
    emit restored();
    // The result on show is checked against the new data after the announcement.
    forgetShownTestIfGone();
}

bool DataStore::deleteGroups(const std::vector<std::int64_t>& groups)
{
    std::vector<std::int64_t> deleted;
    // Numbers that are not stored groups are dropped; the call returns false when none is left.
    for (const std::int64_t g : groups)
        if (m_data->isStoredGroup(g)) deleted.push_back(g);
    if (deleted.empty()) return false;
    const std::int64_t tests = resultsComparing(*m_data, deleted);
    const std::string named(m_data->givenName(deleted.front()));
    QStringList numbers;
    for (const std::int64_t g : deleted)
        numbers << QString::number(g);
    // Deleting groups 2 and 5, with one result comparing group 5, reads "Groups 2 and 5 deleted,
    // with 1 t-test result." A single named group adds its name in parentheses.
    QString what = (deleted.size() == 1 ? QStringLiteral("Group ") : QStringLiteral("Groups ")) +
                   listed(numbers);
    if (deleted.size() == 1 && !named.empty())
        what += QStringLiteral(" (%1)").arg(QString::fromStdString(named));
    what += QStringLiteral(" deleted");
    if (tests > 0)
        what += QStringLiteral(", with ") + counted(tests, "t-test result", "t-test results");
    // The undo copy is taken before the deletion. keepForUndo takes the place of changing(), so
    // the copy just taken survives.
    keepForUndo(what + QLatin1Char('.'));
    m_data->deleteGroups(deleted.data(), static_cast<std::int64_t>(deleted.size()));
    emit groupsDeleted(deleted);
    forgetShownTestIfGone();
    return true;
}

bool DataStore::deleteTests(const std::vector<std::int64_t>& tests)
{
    std::vector<std::int64_t> deleted;
    // Unstored numbers and repeats are dropped, so the text lists each result once.
    for (const std::int64_t k : tests)
        if (m_data->isStoredTest(k) &&
            std::find(deleted.begin(), deleted.end(), k) == deleted.end())
            deleted.push_back(k);
    if (deleted.empty()) return false;
    QStringList numbers;
    for (const std::int64_t k : deleted)
        numbers << QString::number(k);
    keepForUndo((deleted.size() == 1 ? QStringLiteral("T-test result ")
                                     : QStringLiteral("T-test results ")) +
                listed(numbers) + QStringLiteral(" deleted."));
    m_data->deleteTests(deleted.data(), static_cast<std::int64_t>(deleted.size()));
    emit testsDeleted(deleted);
    forgetShownTestIfGone();
    return true;
}

void DataStore::newSession()
{
    // Its groups are gone, even those of a session emptied again with the same numbers.
    if (m_shown) {
        m_shown.reset();
        emit shownTestChanged();
    }
    const Module1& m = *m_data;
    QStringList parts;
    // The text counts what the new session will remove: stored groups, values being typed and
    // stored results.
    if (m.storedGroupCount() > 0) parts << counted(m.storedGroupCount(), "group", "groups");
    if (m.gCount > 0) parts << counted(m.gCount, "value being typed", "values being typed");
    if (m.storedTestCount() > 0)
        parts << counted(m.storedTestCount(), "t-test result", "t-test results");
    const auto fresh = std::make_unique<Module1>();
    // With nothing to remove, no undo is offered: restore() ends any earlier undo and installs the
    // fresh data.
    if (parts.isEmpty()) {
        restore(*fresh);
        return;
    }
    // Otherwise the old session is kept for undo. replace() installs the fresh one, not restore(),
    // whose changing() would drop that copy.
    keepForUndo(QStringLiteral("New session: ") + listed(parts) + QStringLiteral(" removed."));
    replace(*fresh);
}

bool DataStore::sessionFits(const Module1& here, const Module1& other)
{
    std::int64_t groups = other.storedGroupCount();
    // The other session's typed values become a group of their own only when values are being
    // typed here too.
    if (other.gCount > 0 && here.gCount > 0) ++groups;
    // Values still being typed at the end need a column of their own after the groups.
    const std::int64_t typing = here.gCount > 0 || other.gCount > 0 ? 1 : 0;
    // gGroupNumber - 1 is the count of group numbers already used here. With gGroupNumber 4, two
    // stored groups there and values typed on both sides, 3 + 3 + 1 = 7 must not exceed
    // kMaxGroups. Result counts simply add up.
    return here.gGroupNumber - 1 + groups + typing <= Module1::kMaxGroups &&
           here.gTestCount + other.gTestCount <= Module1::kMaxTests;
}

bool DataStore::addSession(const Module1& other)
{
    if (!sessionFits(*m_data, other)) return false;
    // All the work is done on a copy, so any failure below returns false with the store untouched.
    auto both = std::make_unique<Module1>(*m_data);
    // The group being typed here waits aside while the other session's groups are stored.
    const std::vector<double> typing(both->typedValues().begin(), both->typedValues().end());
    // Removing from the last position empties the group being typed, so the other session's groups
    // are stored right after those here.
    while (both->gCount > 0)
        both->removeValue(both->gCount);
    // This maps the other session's group numbers to the numbers they get here, for renumbering
    // its results. Index 0 and skipped groups stay 0.
    std::vector<std::int64_t> numbers(Module1::kMaxGroups + 1, 0);
    for (std::int64_t g = 1; g < std::min(other.gGroupNumber, Module1::kMaxGroups + 1); ++g) {
        if (!other.isStoredGroup(g)) continue;
        const std::span<const double> values = other.storedValues(g);
        numbers[g] = both->gGroupNumber;
        if (!both->addValues(values.data(), std::int64_t(values.size())) ||
            !both->storeGroup(other.givenName(g)))
            return false;
    }
    for (std::int64_t k = 1; k <= std::min(other.gTestCount, Module1::kMaxTests); ++k) {
        if (!other.isStoredTest(k)) continue;
        const StoredTest t = other.storedTest(k);
        // Results whose groups are no longer stored there are not carried, just as those groups
        // are not.
        if (!other.isStoredGroup(t.group1) || !other.isStoredGroup(t.group2)) continue;
        if (!both->storeTestResult(numbers[std::size_t(t.group1)], numbers[std::size_t(t.group2)],
                                   t.t, t.level, t.df))
            return false;
    }
    const std::vector<double> theirs(other.typedValues().begin(), other.typedValues().end());
    // When both sides are typing, the other's typed values become a stored group after its others,
    // and the values typed here go back to being typed.
    if (!typing.empty() && !theirs.empty()) {
        if (!both->addValues(theirs.data(), std::int64_t(theirs.size())) || !both->storeGroup())
            return false;
    }
    // With nothing typed here, the other's typed values become the group being typed; adding an
    // empty vector leaves it empty.
    const std::vector<double>& next = typing.empty() ? theirs : typing;
    if (!both->addValues(next.data(), std::int64_t(next.size()))) return false;
    // restore() ends any pending undo and installs the combined data in one announcement; the
    // entry mode stays.
    restore(*both);
    return true;
}

void DataStore::keepForUndo(const QString& removal)
{
    // The whole data is copied, so one undo gives back everything as it was.
    m_beforeRemoval = std::make_unique<Module1>(*m_data);
    m_removal = removal;
    emit undoableRemovalChanged(m_removal);
}

bool DataStore::undoRemoval()
{
    if (!m_beforeRemoval) return false;
    // The copy is moved out before replace() announces, so observers of restored already find
    // canUndoRemoval false.
    const std::unique_ptr<Module1> before = std::move(m_beforeRemoval);
    m_removal.clear();
    replace(*before);
    emit undoableRemovalChanged(QString());
    return true;
}

void DataStore::changing()
{
    // The removal text is cleared every time; the signal is sent only when an undo copy existed.
    m_removal.clear();
    if (!m_beforeRemoval) return;
    m_beforeRemoval.reset();
    emit undoableRemovalChanged(QString());
}

std::optional<TestRun> DataStore::shownTest() const
{
    if (!m_shown) return std::nullopt;
    TestRun run = *m_shown;
    // Group 0, for typed statistics, keeps the name the run was made with.
    if (run.group1 > 0) run.name1 = m_data->groupName(run.group1);
    if (run.group2 > 0) run.name2 = m_data->groupName(run.group2);
    return run;
}

void DataStore::showTest(const TestRun& run)
{
    m_shown = run;
    emit shownTestChanged();
}

void DataStore::forgetShownTestIfGone()
{
    if (!m_shown) return;
    // Number 0 stands for typed summary statistics, which are never deleted, so it always counts
    // as present; stored 0 means the run was not stored.
    const bool groupsStored = (m_shown->group1 == 0 || m_data->isStoredGroup(m_shown->group1)) &&
                              (m_shown->group2 == 0 || m_data->isStoredGroup(m_shown->group2));
    // A result stored under a number that now holds another (or none) is not the one shown.
    const bool resultStored =
        m_shown->stored == 0 || (m_data->isStoredTest(m_shown->stored) &&
                                 m_data->storedTest(m_shown->stored).group1 == m_shown->group1 &&
                                 m_data->storedTest(m_shown->stored).group2 == m_shown->group2);
    if (groupsStored && resultStored) return;
    m_shown.reset();
    emit shownTestChanged();
}
