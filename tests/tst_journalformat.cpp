// SPDX-License-Identifier: GPL-3.0-or-later
// The session journal's text: what it writes, that it gives back every session exactly, and that
// a journal cut short, damaged or of another format is refused whole.
#include "files/JournalText.h"
#include "files/ReportText.h"
#include "stats/Module1.h"
#include "tests/PureSupport.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

using Groups = QList<QList<double>>;

// Positional aggregate for data rows: rows give groups, names, typed values and results in that
// order, and may add deleted groups and then deleted results, so reordering fields would silently
// change every row.
struct Session {
    Groups groups;
    QStringList names;
    QList<double> typed;
    Groups results;                    // first group, second group, t, level, d.f.
    QList<qint64> deleted = {};        // groups deleted once everything was stored
    QList<qint64> deletedResults = {}; // results deleted after that
};

// Builds the store in a fixed order: groups, then names, then typed values, then results, then
// deletions. Deletions therefore come after the results that refer to them, as in the row that
// deletes groups 2 and 4 after three results are stored.
std::unique_ptr<Module1> build(const Session& s)
{
    auto m = std::make_unique<Module1>();
    for (qsizetype g = 0; g < s.groups.size(); ++g) {
        storeGroup(*m, s.groups[g]);
        // Group numbers are one-based here, so names[0] goes to group 1; a list shorter than
        // groups leaves the later groups unnamed, while an empty string is still passed on.
        if (g < s.names.size()) m->setGroupName(g + 1, s.names[g].toStdString());
    }
    // An empty typed list passes size zero.
    m->addValues(s.typed.constData(), s.typed.size());
    // Each result row must hold five entries, since r[0] to r[4] are read unchecked.
    for (const QList<double>& r : s.results)
        storeResult(*m, r[0], r[1], r[2], r[3], r[4]);
    // Each deleted group is passed as a one-element array, converted to std::int64_t so the
    // pointer has the type deleteGroups takes.
    for (const qint64 g : s.deleted) {
        const std::int64_t group = g;
        m->deleteGroups(&group, 1);
    }
    // Results are deleted the same way, one identifier per call.
    for (const qint64 k : s.deletedResults) {
        const std::int64_t test = k;
        m->deleteTests(&test, 1);
    }
    return m;
}

// A body with the end line a journal writer would give it, so that what lies past the checksum
// is tested too.
QByteArray sealed(const QByteArray& body)
{
    // FNV-1a 64 over the body bytes only; each char is taken as unsigned so bytes above 127 do not
    // sign-extend into the hash.
    quint64 hash = 0xcbf29ce484222325u;
    for (const char c : body) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    // The hash is padded to sixteen hex digits, so a small hash still gives an end line of fixed
    // width.
    return body + "end " + QByteArray::number(hash, 16).rightJustified(16, '0') + "\n";
}

// Header of a journal marked not saved, shared by the refusal rows.
const QByteArray kHead = "VarimoX session journal\nformat 1\nsaved no\n";
// Group 1 holding 1 5 5 5 with the statistics line the writer gives for those values, as
// writesEveryPart shows.
const QByteArray kWorkedGroup = "group 1\nvalues 1 5 5 5\nstatistics 4 1 2 4\n";

} // namespace

// Lets QTest::addColumn and QFETCH carry a Session.
Q_DECLARE_METATYPE(Session)

class TestJournalFormat : public QObject {
    Q_OBJECT
private slots:
    void writesEveryPart();
    void givesBackEverySession_data();
    void givesBackEverySession();
    void refusesDamagedJournals_data();
    void refusesDamagedJournals();
    void offeredWhenSomethingWouldBeMissed_data();
    void offeredWhenSomethingWouldBeMissed();
};

// Fixes the exact bytes: the one backslash in the name is written as two, group 2 has no name
// after its number, typed values follow "typing", each result becomes a "test" line with its t
// written in full, and the end line closes the text.
void TestJournalFormat::writesEveryPart()
{
    const auto m = build({{{1, 5, 5, 5}, {4, 8, 8, 8}},
                          {"control \\ day 1"},
                          {3},
                          {{1, 2, 2.1213203435596424, 0, 6}}});
    // The checksum is FNV-1a 64 of the lines above it, as any implementation computes it.
    QCOMPARE(QByteArray::fromStdString(Journal::text(*m, false)),
             QByteArray("VarimoX session journal\n"
                        "format 1\n"
                        "saved no\n"
                        "group 1 control \\\\ day 1\n"
                        "values 1 5 5 5\n"
                        "statistics 4 1 2 4\n"
                        "group 2\n"
                        "values 4 8 8 8\n"
                        "statistics 7 1 2 4\n"
                        "typing\n"
                        "values 3\n"
                        "test 1 2 2.1213203435596424 0 6\n"
                        "end 68f213969e87e2b5\n"));
}

// Each row is built, written with its saved flag and read back by givesBackEverySession.
void TestJournalFormat::givesBackEverySession_data()
{
    QTest::addColumn<Session>("session");
    QTest::addColumn<bool>("saved");
    const double tiny = std::numeric_limits<double>::denorm_min();
    // An empty store must still make the round trip.
    QTest::newRow("nothing yet") << Session{} << false;
    QTest::newRow("worked example, named, a value typed, saved")
        << Session{{{1, 5, 5, 5}, {4, 8, 8, 8}}, {"", "treated"}, {3}, {{1, 2, 2.121, 0, 6}}}
        << true;
    // One value gives a not-a-number SD and SEM; a test on it has no t.
    QTest::newRow("one value, no t")
        << Session{{{4}, {}}, {}, {}, {{1, 2, std::nan(""), 0, 0}, {1, 1, -INFINITY, 0.05, 1}}}
        << false;
    // Extremes that decimal text can lose: the largest finite magnitudes, the smallest subnormal,
    // negative zero, which the byte comparison tells apart from zero, and 0.1 + 0.2, which is not
    // 0.3. The names carry non-ASCII UTF-8 and a literal backslash that must come back unchanged.
    QTest::newRow("extremes and digits that decimal texts round")
        << Session{{{1.7e308, -1.7e308, tiny, -0.0}, {0.1 + 0.2, 1.0 / 3, -2.5e-300}},
                   {QString::fromUtf8("\xE5\xAF\xBE\xE7\x85\xA7 \xC3\xA9"), "a\\x41"},
                   {1e-320, 123456789012345680},
                   {}}
        << false;
    // One hundred groups of one hundred values, each name sixty two-byte characters, and one
    // result per group; for g = 1 the result is groups 8 and 2, t of 1/7, level 0.001, d.f. 1.5.
    Session full;
    for (int g = 1; g <= 100; ++g) {
        QList<double> values;
        for (int v = 1; v <= 100; ++v)
            values << -g * 1000.123456789 - v * 0.37;
        full.groups << values;
        full.names << QString(60, QChar(0x00E9));
        full.results << QList<double>{double(g * 7 % 99 + 1), double(g % 99 + 1), g / 7.0, 0.001,
                                      g * 1.5};
    }
    // Four groups with three results, then groups 2 and 4 deleted.
    QTest::newRow("groups deleted, with a result")
        << Session{{{1, 5, 5, 5}, {2}, {4, 8, 8, 8}, {7, 9}},
                   {"a", "b", "c"},
                   {},
                   {{1, 2, 1, 0, 3}, {1, 3, 2.121, 0, 6}, {4, 3, 1, 0, 4}},
                   {2, 4}}
        << false;
    // The results left keep their numbers; the results file leaves the deleted ones out.
    QTest::newRow("results deleted")
        << Session{{{1, 5, 5, 5}, {2, 4}, {4, 8, 8, 8}},
                   {},
                   {3},
                   {{1, 2, 1, 0, 3}, {1, 3, 2.121, 0, 6}, {2, 3, 1, 0.05, 4}, {1, 2, 1, 0, 3}},
                   {},
                   {1, 3}}
        << false;
    QTest::newRow("the store full") << full << false;
    // Drops the hundredth group and types the first group's hundred values instead, this time
    // marked saved.
    full.groups.removeLast();
    full.typed = full.groups.constFirst();
    QTest::newRow("the store full but the group being typed") << full << true;
}

// The written text must fit kMaxSize and be read back with no refusal; then the store is compared
// field by field.
void TestJournalFormat::givesBackEverySession()
{
    QFETCH(Session, session);
    QFETCH(bool, saved);
    const auto m = build(session);
    const std::string text = Journal::text(*m, saved);
    QVERIFY(text.size() <= Journal::kMaxSize);
    const Journal::Reading reading = Journal::read(text);
    QCOMPARE(reading.refusal, std::string());
    QVERIFY(reading.data);
    const Module1& back = *reading.data;
    QCOMPARE(reading.saved, saved);
    // Bit for bit, so that the results file and the running line are those of the session written.
    QVERIFY(std::memcmp(back.gData, m->gData, sizeof m->gData) == 0);
    QVERIFY(std::memcmp(back.gStoredData, m->gStoredData, sizeof m->gStoredData) == 0);
    QVERIFY(std::memcmp(back.gTheData, m->gTheData, sizeof m->gTheData) == 0);
    QVERIFY(std::memcmp(back.gTTests, m->gTTests, sizeof m->gTTests) == 0);
    QCOMPARE(back.gCount, m->gCount);
    QCOMPARE(back.gGroupNumber, m->gGroupNumber);
    QCOMPARE(back.gTestCount, m->gTestCount);
    // The bounds are inclusive, so index kMaxGroups is compared as well.
    for (std::int64_t g = 0; g <= Module1::kMaxGroups; ++g) {
        QCOMPARE(back.gGroupName[g], m->gGroupName[g]);
        QCOMPARE(back.gDeleted[g], m->gDeleted[g]);
    }
    for (std::int64_t k = 0; k <= Module1::kMaxTests; ++k)
        QCOMPARE(back.gTestDeleted[k], m->gTestDeleted[k]);
    // Also compares the results text each store produces.
    QCOMPARE(resultsText(back), resultsText(*m));
}

// Truncated text gives "incomplete"; a checksum mismatch or content a store cannot hold gives
// "damaged"; another format and a foreign file each get their own wording.
void TestJournalFormat::refusesDamagedJournals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("refusal");
    const QString incomplete = "the journal is incomplete";
    const QString damaged = "the journal is damaged";
    // A sealed, valid journal that the cuts below start from.
    const QByteArray whole = sealed(kHead + kWorkedGroup + "typing\nvalues 3\n");
    QTest::newRow("empty") << QByteArray() << incomplete;
    QTest::newRow("cut in its first line") << QByteArray("VarimoX sess") << incomplete;
    QTest::newRow("cut in half") << whole.left(whole.size() / 2) << incomplete;
    QTest::newRow("last byte missing") << whole.chopped(1) << incomplete;
    // Unsealed but otherwise whole text counts as incomplete, not damaged.
    QTest::newRow("no end line") << kHead + kWorkedGroup + "typing\nvalues\n" << incomplete;
    QByteArray changed = whole;
    // Turns the first 5 of the values line into 6 but keeps the old end line, so only the checksum
    // can tell.
    changed[changed.indexOf("5 5 5")] = '6';
    QTest::newRow("a digit changed") << changed << damaged;
    // Has no end line, yet gets the version message rather than "incomplete".
    QTest::newRow("another format")
        << QByteArray("VarimoX session journal\nformat 2\nwhatever it holds\n")
        << "the journal was written by another version of VarimoX";
    QTest::newRow("a results file") << QByteArray("Group number 1\nData values\n1, 5, 5, 5\n")
                                    << "the file is not a VarimoX journal";
    // kMaxSize / 2 copies of " 1" alone fill kMaxSize bytes, so the sealed text is larger than the
    // limit.
    QTest::newRow("too large") << sealed(kHead + "typing\nvalues" +
                                         QByteArray(" 1").repeated(Journal::kMaxSize / 2) + "\n")
                               << damaged;
    // Whole and sealed, but not what a store can hold.
    QTest::newRow("statistics its values do not give")
        << sealed(kHead + "group 1\nvalues 1 5 5 5\nstatistics 4 1 2.5 4\ntyping\nvalues\n")
        << damaged;
    // "5.0" is the same number as "5", but the writer would not spell it so.
    QTest::newRow("a number spelled otherwise")
        << sealed(kHead + "group 1\nvalues 1 5 5 5.0\nstatistics 4 1 2 4\ntyping\nvalues\n")
        << damaged;
    QTest::newRow("a value that is not finite")
        << sealed(kHead + "typing\nvalues 1 inf\n") << damaged;
    QTest::newRow("101 values typed")
        << sealed(kHead + "typing\nvalues" + QByteArray(" 1").repeated(101) + "\n") << damaged;
    // Group 1 twice.
    QTest::newRow("groups out of order")
        << sealed(kHead + kWorkedGroup + kWorkedGroup + "typing\nvalues\n") << damaged;
    // 101 empty groups, each with the zero statistics line.
    QTest::newRow("101 groups") << sealed(kHead + [] {
        QByteArray groups;
        for (int g = 1; g <= 101; ++g)
            groups += "group " + QByteArray::number(g) + "\nvalues\nstatistics 0 0 0 0\n";
        return groups;
    }() + "typing\nvalues\n") << damaged;
    // Refers to group 2 when only group 1 is stored.
    QTest::newRow("a test of a group not stored")
        << sealed(kHead + kWorkedGroup + "typing\nvalues\ntest 1 2 0 0 6\n") << damaged;
    QTest::newRow("a test of group 1.5")
        << sealed(kHead + kWorkedGroup + "typing\nvalues\ntest 1.5 1 0 0 6\n") << damaged;
    // Two blanks between words and after the number.
    QTest::newRow("a name with blanks it would not keep")
        << sealed(kHead +
                  "group 1  two  blanks\nvalues 1 5 5 5\nstatistics 4 1 2 4\ntyping\nvalues\n")
        << damaged;
    // A backslash followed by q.
    QTest::newRow("an escape that is none")
        << sealed(kHead + "group 1 a\\q\nvalues 1 5 5 5\nstatistics 4 1 2 4\ntyping\nvalues\n")
        << damaged;
    // The typing section is missing, though a test line follows.
    QTest::newRow("no group being typed")
        << sealed(kHead + kWorkedGroup + "test 1 1 0 0 6\n") << damaged;
    QTest::newRow("saved neither yes nor no")
        << sealed("VarimoX session journal\nformat 1\nsaved maybe\ntyping\nvalues\n") << damaged;
}

// Each row must give exactly its refusal and no store.
void TestJournalFormat::refusesDamagedJournals()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, refusal);
    const Journal::Reading reading = Journal::read(text.toStdString());
    QCOMPARE(QString::fromStdString(reading.refusal), refusal);
    QVERIFY(!reading.data);
}

void TestJournalFormat::offeredWhenSomethingWouldBeMissed_data()
{
    QTest::addColumn<Session>("session");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("offered");
    QTest::newRow("nothing") << Session{} << false << false;
    // One unsaved group is enough to offer the journal.
    QTest::newRow("a group not saved") << Session{{{1}}, {}, {}, {}} << false << true;
    QTest::newRow("groups and results saved")
        << Session{{{1}, {2}}, {}, {}, {{1, 2, 0, 0, 0}}} << true << false;
    // A results file holds no values being typed.
    QTest::newRow("saved, but a value typed since") << Session{{{1}}, {}, {7}, {}} << true << true;
}

void TestJournalFormat::offeredWhenSomethingWouldBeMissed()
{
    QFETCH(Session, session);
    QFETCH(bool, saved);
    QFETCH(bool, offered);
    // Builds the row's store and asks whether the journal is worth offering.
    QCOMPARE(Journal::worthOffering(*build(session), saved), offered);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestJournalFormat)
#include "tst_journalformat.moc"
