// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of the session's data, announcing every change.
#pragma once

#include "stats/Module1.h"
#include "store/TestRun.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The one owner of the session's data. The application creates it and hands it to the windows
// and commands that need it; each test creates a fresh one. Commands write through it, and it
// announces every change, so that windows observe the data instead of being told by the writer.
class DataStore : public QObject {
    Q_OBJECT
public:
    DataStore();
    ~DataStore() override;

    const Module1& data() const { return *m_data; }

    // Each writer does what Module1's does and, when it changed anything, says so.
    bool addValues(const double* values, std::int64_t count);
    bool addValue(double value);
    bool removeValue(std::int64_t position);
    bool storeGroup(std::string_view name = {});
    // Stores whole groups at once, as an import does; the group being typed keeps its values, or
    // with joinTyped the first group continues it (see Module1::storeGroups).
    // One change, one announcement (groupsStored); all or nothing, as Module1's.
    bool storeGroups(const std::vector<Module1::NamedGroup>& groups, bool joinTyped = false);
    bool storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level,
                         double df);
    bool setGroupName(std::int64_t g, std::string_view name);
    void setDataFlag(std::int64_t mode);
    // The counters' values of a launch, set once by the application's opening handler.
    void setStartValues();
    // Replaces the groups, the group being typed, the results and the counters with those of
    // data, as a session taken up again; the entry mode stays.
    void restore(const Module1& data);
    // Deletes stored groups and the t-test results that compare them.
    bool deleteGroups(const std::vector<std::int64_t>& groups);
    // Deletes stored t-test results; the others keep their numbers. One change, one
    // announcement, however many are deleted.
    bool deleteTests(const std::vector<std::int64_t>& tests);
    // Empties the store for a new session: numbering starts again at 1; the entry mode stays.
    void newSession();
    // Adds the stored groups and results of another session after those stored here, with their
    // names, under the next numbers (its deleted groups are not carried); its values being typed
    // become the group being typed here, or, when values are being typed here too, a group of
    // their own after its others. False, with nothing changed, when it does not fit.
    bool addSession(const Module1& other);
    // Whether addSession(other) would fit.
    static bool sessionFits(const Module1& here, const Module1& other);

    // The t-test result on show, which the t-test and details windows show: put on show by the
    // last Calculate, gone when its groups or its stored result are deleted or a new session
    // starts. The names of its groups are read from the store when asked, so that a rename
    // shows at once.
    std::optional<TestRun> shownTest() const;
    void showTest(const TestRun& run);

    // A slip is undone: an operation that removes data calls keepForUndo() first, with what it
    // removes in words; until the next change, undoRemoval() gives back the data as it was
    // before, in one announcement (restored).
    bool canUndoRemoval() const { return m_beforeRemoval != nullptr; }
    QString removal() const { return m_removal; }
    bool undoRemoval();
    // Called by an operation that removes data right before it removes anything (it counts as
    // that operation's change): keeps the data as it is now, for undoRemoval(), until the next
    // change. removal says what goes, in words ("Group 2 (control) deleted.").
    void keepForUndo(const QString& removal);

signals:
    // Positions first to first + count - 1 of the group being typed are new.
    void valuesAdded(std::int64_t first, std::int64_t count);
    void valueRemoved(std::int64_t position);
    void groupStored(std::int64_t group);
    // Groups first to first + count - 1 are new, stored whole; the group being typed is the one
    // after them.
    void groupsStored(std::int64_t first, std::int64_t count);
    void testStored(std::int64_t test);
    void groupNameChanged(std::int64_t group);
    void entryModeChanged(std::int64_t mode);
    // Everything may have changed: observers show the store anew.
    void restored();
    void groupsDeleted(const std::vector<std::int64_t>& groups);
    // A removal can be undone (what it removed, in words), or no longer can (an empty text).
    void undoableRemovalChanged(const QString& removal);
    void testsDeleted(const std::vector<std::int64_t>& tests);
    // The result on show is another, was renamed, or is gone.
    void shownTestChanged();

private:
    // Every other change ends what can be undone.
    void changing();
    void replace(const Module1& data);
    // Takes the result off show when one of its groups (or its stored result) is gone.
    void forgetShownTestIfGone();

    std::unique_ptr<Module1> m_data;
    std::unique_ptr<Module1> m_beforeRemoval;
    QString m_removal;
    std::optional<TestRun> m_shown;
};
