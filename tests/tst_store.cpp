// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the session's data: every change announced once, refusals announced never, and
// the table of stored groups that follows it, names included.
#include "files/JournalText.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"
#include "store/GroupTableModel.h"
#include "tests/PureSupport.h"

#include <QSignalSpy>
#include <QTest>

// Qt Test runs each private slot below as one test. A slot whose name ends in _data fills rows
// with QTest::newRow, and the slot of the same name without _data then runs once per row, reading
// the row with QFETCH.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    void writersAnnounceTheirChanges();
    void refusedWritesAnnounceNothing();
    void tableFollowsTheStore();
    void namesAreEditedInTheTable_data();
    void namesAreEditedInTheTable();
    void calculateTReturnsItsOutcome();
    void shownTestFollowsTheStore_data();
    void shownTestFollowsTheStore();
    void restoreReplacesTheSession();
    void removalsAreUndone_data();
    void removalsAreUndone();
    void theNextChangeEndsTheUndo_data();
    void theNextChangeEndsTheUndo();
    void addedSessionComesAfter();
};

void TestStore::writersAnnounceTheirChanges()
{
    DataStore store;
    // Each spy records the arguments of every emission of one store signal, so counts and argument
    // lists can be compared after the writes that follow.
    QSignalSpy added(&store, &DataStore::valuesAdded);
    QSignalSpy removed(&store, &DataStore::valueRemoved);
    QSignalSpy stored(&store, &DataStore::groupStored);
    QSignalSpy tested(&store, &DataStore::testStored);
    QSignalSpy named(&store, &DataStore::groupNameChanged);
    QSignalSpy mode(&store, &DataStore::entryModeChanged);
    QSignalSpy together(&store, &DataStore::groupsStored);

    const double values[] = {1, 5, 5};
    QVERIFY(store.addValues(values, 3));
    QVERIFY(store.addValue(5));
    QCOMPARE(added.size(), 2);
    // Value positions count from 1. Three values added to an empty list announce first position 1
    // and count 3, and the single value added after them announces position 4 and count 1.
    QCOMPARE(added[0], (QList<QVariant>{qint64(1), qint64(3)}));
    QCOMPARE(added[1], (QList<QVariant>{qint64(4), qint64(1)}));
    // Position 2 of the four values is removed and announced, and the three that remain are stored
    // next as group 1.
    QVERIFY(store.removeValue(2));
    QCOMPARE(removed.takeFirst(), QList<QVariant>{qint64(2)});
    QVERIFY(store.storeGroup("control"));
    // The first group stored gets number 1 and keeps the name passed with it.
    QCOMPARE(stored.takeFirst(), QList<QVariant>{qint64(1)});
    QCOMPARE(store.data().groupName(1), "control");
    // Groups stored whole, as an import stores them: one announcement, the value being typed kept.
    QVERIFY(store.addValue(8));
    const double imported[] = {2, 4, 6};
    // The two groups take numbers 2 and 3 and are announced once, as first number 2 and count 2.
    // gGroupNumber, the number the next group will get, is then 4.
    QVERIFY(store.storeGroups({{"a", imported, 3}, {"b", imported, 1}}));
    QCOMPARE(together.takeFirst(), (QList<QVariant>{qint64(2), qint64(2)}));
    // Storing groups whole emits neither groupStored nor valuesAdded, so the third valuesAdded
    // comes from addValue(8).
    QVERIFY(stored.isEmpty() && together.isEmpty());
    QCOMPARE(added.size(), 3);
    QCOMPARE(store.data().gGroupNumber, 4);
    QCOMPARE(store.data().gCount, 1);
    // Stores the typed 8 as group 4, so that group 1 has a stored result next.
    QVERIFY(store.storeGroup());
    stored.clear();
    // A stored t-test result is announced by its number, which is 1 for the first result.
    QVERIFY(store.storeTestResult(1, 1, 0, 0, 2));
    QCOMPARE(tested.takeFirst(), QList<QVariant>{qint64(1)});
    // A real rename is announced with the number of the group.
    QVERIFY(store.setGroupName(1, "treated"));
    QCOMPARE(named.takeFirst(), QList<QVariant>{qint64(1)});
    QVERIFY(store.setGroupName(1, " treated ")); // the same name after cleaning: no change
    QVERIFY(named.isEmpty());
    // Only the first call changes the entry mode, so only it is announced. Setting the same flag
    // again returns without a signal.
    store.setDataFlag(Module1::kSDEntry);
    store.setDataFlag(Module1::kSDEntry);
    QCOMPARE(mode.size(), 1);
}

void TestStore::refusedWritesAnnounceNothing()
{
    DataStore store;
    QSignalSpy any(&store, &DataStore::valuesAdded);
    QSignalSpy removed(&store, &DataStore::valueRemoved);
    QSignalSpy named(&store, &DataStore::groupNameChanged);
    QSignalSpy together(&store, &DataStore::groupsStored);
    // A group of 100 values fits (see the first group stored whole below), so 101 is one past that
    // room and is refused with no announcement.
    std::vector<double> many(101, 1.0);
    QVERIFY(!store.addValues(many.data(), 101));
    // One group that is too long refuses the whole list. Neither group is stored, so gGroupNumber
    // stays 1.
    QVERIFY(!store.storeGroups({{"fits", many.data(), 100}, {"too long", many.data(), 101}}));
    // An empty list succeeds, yet it stores and announces nothing.
    QVERIFY(store.storeGroups({}));
    QVERIFY(together.isEmpty());
    QCOMPARE(store.data().gGroupNumber, 1);
    // With no values and no groups, removing position 1 and naming group 1 both fail, and neither
    // emits anything.
    QVERIFY(!store.removeValue(1));
    QVERIFY(!store.setGroupName(1, "no such group"));
    QVERIFY(any.isEmpty() && removed.isEmpty() && named.isEmpty());
    QCOMPARE(store.data().gCount, 0);
}

void TestStore::tableFollowsTheStore()
{
    DataStore store;
    const double five[] = {5, 7, 9};
    QVERIFY(store.addValues(five, 3));
    QVERIFY(store.storeGroup("first"));
    // A table made later lists the groups stored before it.
    GroupTableModel model(store);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(store.addValue(4));
    // Each group stored alone inserts one row at the end of the table.
    QVERIFY(store.storeGroup());
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 2);
    // Groups stored whole are inserted at once.
    const double two[] = {1, 2};
    QVERIFY(store.storeGroups({{"x", two, 2}, {"y", two, 1}, {"z", two, 2}}));
    QCOMPARE(inserted.size(), 2);
    // rowsInserted carries the parent, the first row and the last row. All three groups go into
    // zero-based rows 2 to 4 under the invalid root index, in one emission.
    QCOMPARE(inserted[1], (QList<QVariant>{QModelIndex(), 2, 4}));
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.index(4, GroupTableModel::NameColumn).data().toString(), "z");
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c)
        headings << model.headerData(c, Qt::Horizontal).toString();
    // The columns run in this order; NameColumn, MeanColumn, SEMColumn and SDColumn name four of
    // them.
    QCOMPARE(headings, QStringList({"Group", "Name", "Mean", "SEM", "SD", "N"}));
    QStringList row;
    for (int c = 0; c < model.columnCount(); ++c)
        row << model.index(0, c).data().toString();
    // Rounded to what the column shows, the whole value as the tip; a short one needs none.
    QCOMPARE(row, QStringList({"1", "first", "7", "1.1547", "2", "3"}));
    // For {5, 7, 9} the mean is 7 and the SD is 2, so the SEM is 2 / sqrt(3). The cell shows
    // 1.1547, and the tip gives 15 significant digits.
    QCOMPARE(model.index(0, GroupTableModel::SEMColumn).data(Qt::ToolTipRole).toString(),
             "1.15470053837925");
    QVERIFY(!model.index(0, GroupTableModel::SDColumn).data(Qt::ToolTipRole).isValid());
    // Group 2 holds only the value 4. It has no name, so its default "Group 2" is shown, and with
    // one value it has no SD, which is shown as NaN.
    QCOMPARE(model.index(1, GroupTableModel::NameColumn).data().toString(), "Group 2");
    QCOMPARE(model.index(1, GroupTableModel::SDColumn).data().toString(), "NaN");
    // Only the name cell takes edits; the statistics cells do not.
    QVERIFY(model.flags(model.index(0, GroupTableModel::NameColumn)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, GroupTableModel::MeanColumn)) & Qt::ItemIsEditable));
}

void TestStore::namesAreEditedInTheTable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // typed is handed to setData, and shown is what the cell and the store must then both hold.
    QTest::newRow("a name") << "casein"
                            << "casein";
    // Blanks at the ends are dropped, and each inner run of blanks, tabs included, becomes one
    // space.
    QTest::newRow("blanks around and inside") << "  OJ \t dose 2 "
                                              << "OJ dose 2";
    // An empty or all-blank name clears the name, so the default "Group 1" comes back.
    QTest::newRow("empty gives back the default") << ""
                                                  << "Group 1";
    QTest::newRow("blanks only") << " \t "
                                 << "Group 1";
    // A line break is treated like any other blank.
    QTest::newRow("line breaks") << "day\n1"
                                 << "day 1";
    // The limit counts characters, not bytes: 70 copies of U+00E9 are cut to 60, although UTF-8
    // spends two bytes on each.
    QTest::newRow("cut to 60 characters")
        << QString(70, QChar(0x00E9)) << QString(60, QChar(0x00E9));
    // Characters outside Latin pass through unchanged, both in the cell and in the std::string the
    // store keeps.
    QTest::newRow("non-Latin") << QString::fromUtf8("\xE5\xAF\xBE\xE7\x85\xA7") // 对照
                               << QString::fromUtf8("\xE5\xAF\xBE\xE7\x85\xA7");
}

void TestStore::namesAreEditedInTheTable()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    DataStore store;
    // A group named "before" makes every row a real change, the empty one included, so exactly one
    // dataChanged is expected.
    QVERIFY(store.storeGroup("before"));
    GroupTableModel model(store);
    const QModelIndex name = model.index(0, GroupTableModel::NameColumn);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The model cleans the text before it stores it, and the store's groupName reads the same
    // cleaned text back.
    QVERIFY(model.setData(name, typed));
    QCOMPARE(name.data().toString(), shown);
    QCOMPARE(QString::fromStdString(store.data().groupName(1)), shown);
    QCOMPARE(changed.size(), 1);
    // Statistics cells refuse edits and return false.
    QVERIFY(!model.setData(model.index(0, GroupTableModel::MeanColumn), "7"));
}

// One run computes the test once and opens nothing; the caller shows it.
void TestStore::calculateTReturnsItsOutcome()
{
    DataStore store;
    QVERIFY(store.storeGroup()); // group 1, empty: a group number is not a position
    QVERIFY(store.addValues(std::vector<double>{1, 5, 5, 5}.data(), 4));
    QVERIFY(store.storeGroup("low"));
    // Groups 2 and 3 both have SD 2: the deviations -3, 1, 1, 1 square to 12, which over 3 d.f.
    // gives variance 4. Their means are 4 and 7.
    QVERIFY(store.addValues(std::vector<double>{4, 8, 8, 8}.data(), 4));
    QVERIFY(store.storeGroup());
    QSignalSpy tested(&store, &DataStore::testStored);
    const Module1& m = store.data();
    // The pooled SE is sqrt(4/4 + 4/4) = sqrt(2), so |t| = 3 / sqrt(2) = 2.121 on 4 + 4 - 2 = 6
    // d.f., which is the text checked next.
    const TestRun run = CalculateT(store, {m.statistics(2), m.statistics(3), 2, 3, true});
    QCOMPARE(run.outcome().text,
             std::string("Student's t-test:\r\r  t = 2.121\r  Significance: Not "
                         "significant\r  Degrees of freedom: 6"));
    // Names come from the store as it is now: group 2's given name, and group 3's default name.
    QCOMPARE(run.name1, "low");
    QCOMPARE(run.name2, "Group 3");
    QCOMPARE(run.values1, (std::vector<double>{1, 5, 5, 5}));
    QCOMPARE(tested.size(), 1);
    // Row FirstGroupRow of the first stored result holds group number 2.
    QCOMPARE(store.data().gTTests[Module1::FirstGroupRow][1], 2.0);
    QVERIFY(!run.refusal);
    QCOMPARE(run.stored, 1);
    // Summaries typed are tested, never stored.
    const TestRun typed = CalculateT(store, {{4, 0, 2, 4}, {7, 0, 2, 4}});
    QCOMPARE(typed.outcome().t, run.outcome().t);
    QCOMPARE(typed.name1, "Group 1");
    QVERIFY(typed.values1.empty());
    QCOMPARE(typed.stored, 0);
    QCOMPARE(tested.size(), 1);
}

void TestStore::shownTestFollowsTheStore_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    // change is a command parsed by the test itself: rename or delete a numbered group, delete a
    // numbered result, or start or add a session. kept says whether the shown result survives it.
    QTest::newRow("its group renamed") << "rename 2" << true;
    QTest::newRow("another group renamed") << "rename 3" << true;
    QTest::newRow("its group deleted") << "delete group 2" << false;
    QTest::newRow("another group deleted") << "delete group 3" << true;
    QTest::newRow("its result deleted") << "delete test 1" << false;
    QTest::newRow("another result deleted") << "delete test 2" << true;
    QTest::newRow("new session") << "new session" << false;
    QTest::newRow("another session added") << "add session" << true;
}

// The result on show belongs to its groups: their names are read as they are now, and it goes
// with them or with its stored result, announced once; other changes leave it.
void TestStore::shownTestFollowsTheStore()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    DataStore store;
    // Three groups with equal values, numbered 1 to 3 and named low, high and other.
    for (const char* name : {"low", "high", "other"}) {
        QVERIFY(store.addValues(std::vector<double>{1, 5, 5, 5}.data(), 4));
        QVERIFY(store.storeGroup(name));
    }
    const Module1& m = store.data();
    const TestRun run = CalculateT(store, {m.statistics(1), m.statistics(2), 1, 2, true});
    // A second result, comparing groups 1 and 3, is stored as result 2, so another result and
    // another group exist for the rows to change.
    CalculateT(store, {m.statistics(1), m.statistics(3), 1, 3, true});
    QSignalSpy shown(&store, &DataStore::shownTestChanged);
    // Showing a result is itself announced once. The spy is then cleared so that only the change
    // below is counted.
    store.showTest(run);
    QCOMPARE(shown.size(), 1);
    shown.clear();

    const QStringList words = change.split(' ');
    if (words[0] == "rename")
        QVERIFY(store.setGroupName(words[1].toLongLong(), "treated"));
    else if (change.startsWith("delete group"))
        QVERIFY(store.deleteGroups({words[2].toLongLong()}));
    else if (change.startsWith("delete test"))
        QVERIFY(store.deleteTests({words[2].toLongLong()}));
    else if (change == "new session")
        store.newSession();
    else
        QVERIFY(store.addSession(Module1()));

    const bool itsName = change == "rename 2";
    // No emission is expected when the shown result stays as it was. One is expected when it goes,
    // or when its own group 2 is renamed, since its name2 then changes.
    QCOMPARE(shown.size(), kept && !itsName ? 0 : 1);
    QCOMPARE(store.shownTest().has_value(), kept);
    if (kept) {
        QCOMPARE(store.shownTest()->name1, "low");
        QCOMPARE(store.shownTest()->name2, itsName ? "treated" : "high");
        QCOMPARE(store.shownTest()->outcome().text, run.outcome().text);
    }
    // Undoing the removal gives back the data, not the result on show.
    if (store.canUndoRemoval()) QVERIFY(store.undoRemoval());
    QCOMPARE(store.shownTest().has_value(), kept);
}

// A session taken up again replaces everything but the entry mode, in one announcement that
// the table follows.
void TestStore::restoreReplacesTheSession()
{
    DataStore store;
    QVERIFY(store.addValues(std::vector<double>{9, 9}.data(), 2));
    QVERIFY(store.storeGroup("old"));
    QVERIFY(store.addValue(1));
    store.setDataFlag(Module1::kSEMEntry);
    GroupTableModel model(store);

    Module1 session;
    storeGroup(session, {1, 5, 5, 5});
    storeGroup(session, {4, 8, 8, 8});
    QVERIFY(session.setGroupName(2, "treated"));
    QVERIFY(session.addValue(3));
    // Stores a result comparing groups 1 and 2 with t 2.121, which is read back from row TRow
    // after the restore.
    storeResult(session, 1, 2, 2.121, 0, 6);

    QSignalSpy restored(&store, &DataStore::restored);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy mode(&store, &DataStore::entryModeChanged);
    // One restored and one modelReset replace any per-row signals, and no entryModeChanged is sent
    // because the store keeps its own mode.
    store.restore(session);
    QCOMPARE(restored.size(), 1);
    QCOMPARE(reset.size(), 1);
    QVERIFY(mode.isEmpty());
    const Module1& m = store.data();
    QCOMPARE(m.gDataFlag, Module1::kSEMEntry);
    QCOMPARE(m.gGroupNumber, 3);
    // The session's typed value 3 replaces the store's 1 and sits at gData[1], since positions
    // count from 1. Two stored groups make gGroupNumber 3.
    QCOMPARE(m.gCount, 1);
    QCOMPARE(m.gData[1], 3.0);
    QCOMPARE(m.gTestCount, 1);
    QCOMPARE(m.gTTests[Module1::TRow][1], 2.121);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, GroupTableModel::NameColumn).data().toString();
    QCOMPARE(names, QStringList({"Group 1", "treated"}));
    // The table now reads the restored data: group 2, {4, 8, 8, 8}, has mean 7.
    QCOMPARE(model.index(1, GroupTableModel::MeanColumn).data().toString(), "7");
}

namespace {

// Two named groups, a third, a value being typed and results that compare them.
void fillSession(DataStore& store)
{
    QVERIFY(store.addValues(std::vector<double>{1, 5, 5, 5}.data(), 4));
    QVERIFY(store.storeGroup("control"));
    QVERIFY(store.addValues(std::vector<double>{4, 8, 8, 8}.data(), 4));
    QVERIFY(store.storeGroup("treated"));
    QVERIFY(store.addValues(std::vector<double>{0.1, 1e-300, -7}.data(), 3));
    QVERIFY(store.storeGroup());
    // Result 1 compares groups 1 and 2, and result 2 compares groups 3 and 2. Deleting group 1 or
    // group 3 therefore takes one result, and deleting all three takes both.
    QVERIFY(store.storeTestResult(1, 2, 2.1213203435596424, 0, 6));
    QVERIFY(store.storeTestResult(3, 2, 1.5, 0.05, 5.25));
    // The value left typed is counted by New Session as 1 value being typed.
    QVERIFY(store.addValue(3));
}

std::string everything(const DataStore& store)
{
    // Gives the journal text of the whole session. Two of these texts are compared for equality to
    // judge whether data came back exactly.
    return Journal::text(store.data(), false);
}

} // namespace

// Delete and New Session keep what they remove until the next change: Undo gives back every
// group with its number, name, values and statistics, the results and the value being typed, bit
// for bit, in one announcement.
void TestStore::removalsAreUndone_data()
{
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("said");
    QTest::newRow("a named group with its result")
        << "delete 1"
        << "Group 1 (control) deleted, with 1 t-test result.";
    QTest::newRow("a group without a name") << "delete 3"
                                            << "Group 3 deleted, with 1 t-test result.";
    QTest::newRow("several groups") << "delete 1 2 3"
                                    << "Groups 1, 2 and 3 deleted, with 2 t-test results.";
    QTest::newRow("a new session")
        << "new"
        << "New session: 3 groups, 1 value being typed and 2 t-test results removed.";
}

void TestStore::removalsAreUndone()
{
    QFETCH(QString, removal);
    QFETCH(QString, said);
    DataStore store;
    fillSession(store);
    // The mode is set before the removal so that the test can later confirm that undo leaves it
    // alone.
    store.setDataFlag(Module1::kSDEntry);
    const std::string before = everything(store);
    QVERIFY(!store.canUndoRemoval());
    QSignalSpy undoable(&store, &DataStore::undoableRemovalChanged);
    QSignalSpy restored(&store, &DataStore::restored);
    if (removal == "new") {
        store.newSession();
    } else {
        // The group numbers are the words after "delete".
        std::vector<std::int64_t> groups;
        for (const QString& g : removal.split(' ').mid(1))
            groups.push_back(g.toLongLong());
        QVERIFY(store.deleteGroups(groups));
    }
    QVERIFY(store.canUndoRemoval());
    QCOMPARE(store.removal(), said);
    // undoableRemovalChanged carries the same sentence that removal() returns.
    QCOMPARE(undoable.takeFirst(), QList<QVariant>{said});
    QVERIFY(everything(store) != before);
    restored.clear();

    QVERIFY(store.undoRemoval());
    QCOMPARE(everything(store), before);
    QCOMPARE(restored.size(), 1);
    // After the undo, the signal carries an empty string, meaning nothing is left to undo, and a
    // second undo fails.
    QCOMPARE(undoable.takeFirst(), QList<QVariant>{QString()});
    QVERIFY(!store.canUndoRemoval());
    QVERIFY(!store.undoRemoval());
    QCOMPARE(store.data().gDataFlag, Module1::kSDEntry);
    // The numbers are the same ones: the next group stored is group 4.
    QVERIFY(store.storeGroup());
    QCOMPARE(store.data().gGroupNumber, 5);
}

void TestStore::theNextChangeEndsTheUndo_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a value typed") << "add";
    QTest::newRow("a value removed") << "remove";
    QTest::newRow("a group stored") << "store";
    QTest::newRow("groups stored whole") << "import";
    QTest::newRow("a group named") << "name";
    QTest::newRow("a result stored") << "test";
    QTest::newRow("a session restored") << "restore";
    QTest::newRow("another deletion, undone alone") << "delete";
}

void TestStore::theNextChangeEndsTheUndo()
{
    QFETCH(QString, change);
    DataStore store;
    fillSession(store);
    // Deleting group 3 leaves an undo in place, which each row's change is expected to end.
    QVERIFY(store.deleteGroups({3}));
    const std::string afterFirst = everything(store);
    QSignalSpy undoable(&store, &DataStore::undoableRemovalChanged);
    if (change == "add") QVERIFY(store.addValue(9));
    if (change == "remove") QVERIFY(store.removeValue(1));
    if (change == "store") QVERIFY(store.storeGroup());
    const double one[] = {1};
    if (change == "import") QVERIFY(store.storeGroups({{"imported", one, 1}}));
    if (change == "name") QVERIFY(store.setGroupName(1, "renamed"));
    if (change == "test") QVERIFY(store.storeTestResult(1, 2, 1, 0, 6));
    // Restoring a copy of the present data changes nothing visible, yet it still ends the undo.
    if (change == "restore") store.restore(*std::make_unique<Module1>(store.data()));
    if (change == "delete") {
        // A second deletion replaces the first undo rather than queueing behind it. Undoing it
        // gives back the state after the first deletion, and then nothing remains to undo.
        QVERIFY(store.deleteGroups({1}));
        QCOMPARE(undoable.takeFirst(), QList<QVariant>{"Group 1 (control) deleted, with 1 "
                                                       "t-test result."});
        QVERIFY(store.undoRemoval());
        QCOMPARE(everything(store), afterFirst);
        QVERIFY(!store.undoRemoval());
        return;
    }
    // Every other change ends the undo by announcing an empty string.
    QCOMPARE(undoable.takeFirst(), QList<QVariant>{QString()});
    QVERIFY(!store.canUndoRemoval());
    QVERIFY(!store.undoRemoval());
    // A change that changes nothing ends nothing: the entry mode is no data.
    QVERIFY(store.deleteGroups({1}));
    store.setDataFlag(Module1::kSEMEntry);
    // Group 1 is already gone, so this deletion is refused and the undo from the first deletion
    // stays.
    QVERIFY(!store.deleteGroups({1}));
    QVERIFY(store.canUndoRemoval());
}

// A second session joins the first: its groups and results after those there, named as they
// were, its deleted groups left out, its value being typed a group of its own when values are
// being typed here too; nothing changes when it does not fit.
void TestStore::addedSessionComesAfter()
{
    DataStore store;
    fillSession(store);
    // Group 3 and its result 2 are deleted, which leaves an undo that addSession must clear.
    QVERIFY(store.deleteGroups({3}));
    Module1 other;
    storeGroup(other, {2, 4});
    QVERIFY(other.storeGroup()); // group 2, no values
    storeGroup(other, {9, 9, 10});
    QVERIFY(other.setGroupName(3, "late"));
    storeResult(other, 1, 3, 4.5, 0.01, 3);
    storeResult(other, 2, 1, 0, 0, 1);
    const std::int64_t gone = 2;
    // Deleting the other session's group 2 also removes its result comparing groups 2 and 1, so
    // only the result between groups 1 and 3 is left to add.
    other.deleteGroups(&gone, 1);
    QVERIFY(other.addValues(std::vector<double>{6, 7}.data(), 2));
    QSignalSpy restored(&store, &DataStore::restored);
    QVERIFY(store.addSession(other));
    QCOMPARE(restored.size(), 1);
    // Adding a session ends the pending undo.
    QVERIFY(!store.canUndoRemoval());

    // expected replays the store's history by hand and then appends what addSession should have
    // added.
    Module1 expected;
    storeGroup(expected, {1, 5, 5, 5});
    QVERIFY(expected.setGroupName(1, "control"));
    storeGroup(expected, {4, 8, 8, 8});
    QVERIFY(expected.setGroupName(2, "treated"));
    storeGroup(expected, {0.1, 1e-300, -7});
    storeResult(expected, 1, 2, 2.1213203435596424, 0, 6);
    storeResult(expected, 3, 2, 1.5, 0.05, 5.25);
    const std::int64_t three = 3;
    expected.deleteGroups(&three, 1);
    // The added groups take numbers after the highest number ever given, which is 3 even though
    // group 3 was deleted. Their 1 becomes 4, and their 3 becomes 5 because their deleted 2 leaves
    // no gap.
    storeGroup(expected, {2, 4});     // 4
    storeGroup(expected, {9, 9, 10}); // 5
    QVERIFY(expected.setGroupName(5, "late"));
    // Their result between groups 1 and 3 is renumbered to groups 4 and 5.
    storeResult(expected, 4, 5, 4.5, 0.01, 3);
    storeGroup(expected, {6, 7}); // theirs, typed while values are typed here
    // The store's own typed value 3 stays typed after the added groups.
    QVERIFY(expected.addValue(3));
    QCOMPARE(everything(store), Journal::text(expected, false));

    // Past the room for groups or results, nothing is added.
    const std::string before = everything(store);
    Module1 full;
    // 98 empty groups, beside groups already numbered up to 6, go past the room, so sessionFits
    // reports false before anything is written.
    for (int g = 0; g < 98; ++g)
        QVERIFY(full.storeGroup());
    QVERIFY(!DataStore::sessionFits(store.data(), full));
    QVERIFY(!store.addSession(full));
    Module1 tested;
    QVERIFY(tested.storeGroup());
    // One group carrying 100 results goes past the room for results next to the store's two.
    for (int k = 0; k < 100; ++k)
        storeResult(tested, 1, 1, 0, 0, 1);
    QVERIFY(!store.addSession(tested));
    QCOMPARE(everything(store), before);
    // Both refusals leave the text unchanged and emit no further restored.
    QCOMPARE(restored.size(), 1);
}

// Expands to a main that creates a QCoreApplication without any GUI and runs the TestStore slots.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
